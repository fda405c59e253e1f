import { HudDesigns } from '@web/shared/hud-designs';
import type { GlintLook } from '@web/shared/types';
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { failsWith, type FakeShell } from '../support/fake-shell';
import { freezeClock, MARKUP, test, textsOf } from '../support/page-test';

const hitRect = (shell: FakeShell) => expect.poll(() => shell.sent('set_overlay_hit_rect').at(-1));

const centred = (width: number, height: number) => ({
  x: (280 - width) / 2,
  y: (68 - height) / 2,
  width,
  height,
});

/** Lets the figure settle, then adds up how much of the canvas is painted, and how much amber. */
async function paintAfterASecond(page: Page) {
  await page.clock.runFor(1000);
  return page.locator('canvas').evaluate((canvas: HTMLCanvasElement) => {
    const { data } = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height);
    const paint = { all: 0, amber: 0 };
    for (let i = 0; i < data.length; i += 4) {
      paint.all += data[i + 3]!;
      if (data[i]! > 200 && data[i + 2]! < 60) paint.amber += data[i + 3]!;
    }
    return paint;
  });
}

test('each status has its own content, and the core learns the box it takes', async ({
  openOverlay,
  page,
}) => {
  const shell = await openOverlay();
  for (const [status, content, width, height] of [
    ['idle', '.idle-glint', 62, 13],
    ['connecting', '.hud-dots', 57, 26],
    ['listening', 'canvas', 104, 30],
    ['recovering', 'canvas', 104, 30],
    ['processing', '.hud-dots', 57, 26],
    ['inserted', '.hud-check-svg', 34, 26],
  ] as const) {
    await shell.emit('hud-state', { status });
    await page.locator(`.state-${status} ${content}`).waitFor();
    await hitRect(shell).toEqual(centred(width, height));
  }
});

test('nothing inside the pill moves by a property that would give it a layer of its own', async ({
  openOverlay,
  page,
}) => {
  const shell = await openOverlay();
  // Each animation inside the pill: what it moves, and the properties it moves.
  const movedInside = () =>
    document.getAnimations().flatMap((each) => {
      const target = (each.effect as KeyframeEffect).target!;
      if (!target.closest('.hud-pill') || target.matches('.hud-pill')) return [];
      const properties =
        each instanceof CSSTransition
          ? [each.transitionProperty]
          : (each.effect as KeyframeEffect).getKeyframes().flatMap(Object.keys);
      return [{ moved: target.classList[0]!, properties }];
    });
  const moved = new Set<string>();
  const layered = ['opacity', 'transform', 'translate', 'scale', 'rotate', 'filter'];
  for (const status of ['idle', 'connecting', 'listening', 'processing', 'inserted']) {
    await shell.emit('hud-state', { status });
    await page.locator(`.state-${status}`).hover();
    for (const animation of await page.evaluate(movedInside)) {
      moved.add(animation.moved);
      expect(animation.properties.filter((name) => layered.includes(name))).toEqual([]);
    }
  }
  expect([...moved]).toEqual(expect.arrayContaining(['idle-glint', 'hud-dot']));
});

test('a message is shown as text, cut to fit the window, and whole on hover', async ({
  openOverlay,
  page,
}) => {
  const shell = await openOverlay();
  const pill = page.getByRole('button');
  for (const [status, message, shown] of [
    ['copied_fallback', '', 'Copied'],
    ['error', null, 'Error'],
    ['error', MARKUP.repeat(3), MARKUP.repeat(3)],
  ]) {
    await shell.emit('hud-state', { status, message });
    await textsOf(pill).toEqual([shown]);
    expect(await pill.getAttribute('title')).toBe(shown);
  }
  await hitRect(shell).toEqual(centred(236, 26));

  await shell.emit('hud-state', { status: 'idle', message: 'Copied' });
  await expect.poll(() => pill.getAttribute('title')).toBe('Click for hands-free dictation');
});

test('the pill follows the settings and its window, even after a failed start', async ({
  openOverlay,
  page,
}) => {
  const shell = await openOverlay({ commands: { get_app_snapshot: failsWith('bad vault') } });
  await shell.store({ ...shell.config, pillSize: 'standard', hudStyle: 'zen_line', theme: 'dark' });
  await page.locator('[data-theme=dark] .style-zen_line').waitFor();
  await hitRect(shell).toEqual(centred(74, 15));

  await page.setViewportSize({ width: 380, height: 68 });
  await hitRect(shell).toMatchObject({ x: 153 });
});

test('a dictation that begins while the page is starting is shown', async ({
  openOverlay,
  page,
}) => {
  let answer!: (snapshot: unknown) => void;
  const get_app_snapshot = () => new Promise((resolve) => (answer = resolve));
  const shell = await openOverlay({ commands: { get_app_snapshot } });
  await shell.emit('hud-state', { status: 'listening' });
  answer({ hud: { status: 'idle' }, config: { hudStyle: 'zen_line' } });
  await page.locator('.style-zen_line.state-listening').waitFor();
});

test('a click toggles the dictation', async ({ openOverlay, button }) => {
  const shell = await openOverlay();
  await button('Click to toggle hands-free dictation').click();
  await shell.emit('hud-state', { status: 'listening' });
  await button('Stop dictation').click();
  await expect.poll(() => shell.sent('toggle_dictation')).toHaveLength(2);
});

test('every design draws a figure that grows with the voice', async ({ openOverlay, page }) => {
  await freezeClock(page);
  const shell = await openOverlay();
  await shell.emit('hud-state', { status: 'listening' });
  for (const { id } of HudDesigns) {
    await shell.store({ ...shell.config, hudStyle: id });
    await shell.emit('audio-levels', [0]);
    const silent = await paintAfterASecond(page);
    await shell.emit('audio-levels', [1]);
    const loud = await paintAfterASecond(page);
    expect(silent.all, id).toBeGreaterThan(0);
    expect(loud.all, id).toBeGreaterThan(silent.all);
  }
});

test('the figure turns amber while the connection recovers', async ({ openOverlay, page }) => {
  await freezeClock(page);
  const shell = await openOverlay();
  await shell.emit('hud-state', { status: 'listening' });
  expect((await paintAfterASecond(page)).amber).toBe(0);
  await shell.emit('hud-state', { status: 'recovering' });
  const paint = await paintAfterASecond(page);
  expect(paint.amber).toBeGreaterThan(paint.all / 2);
});

test('once the dictation is over no frames are asked for and no pixels held, until the next', async ({
  openOverlay,
  page,
}) => {
  await freezeClock(page);
  const shell = await openOverlay();
  const requests = await page.evaluateHandle(() => {
    const requests = { count: 0 };
    const request = requestAnimationFrame;
    window.requestAnimationFrame = (callback) => (requests.count++, request(callback));
    return requests;
  });
  // Less than the pill at rest waits before it hands its glint over, which takes a frame or two.
  async function framesInAWhileOf(status: string) {
    await shell.emit('hud-state', { status });
    await requests.evaluate((requests) => (requests.count = 0));
    await shell.emit('audio-levels', [1]);
    await page.clock.runFor(900);
    return requests.evaluate(({ count }) => count);
  }

  expect(await framesInAWhileOf('listening')).toBeGreaterThan(30);
  expect(await framesInAWhileOf('idle')).toBe(0);
  const pixels = () =>
    page.locator('canvas').evaluate(({ width, height }: HTMLCanvasElement) => width * height);
  expect(await pixels()).toBe(0);

  expect(await framesInAWhileOf('listening')).toBeGreaterThan(30);
  expect(await pixels()).toBeGreaterThan(0);
  expect((await paintAfterASecond(page)).all).toBeGreaterThan(0);
});

test('the idle pill breathes in few enough steps to stay cheap all day', async ({
  openOverlay,
  page,
}) => {
  await openOverlay();
  const looks = await page.locator('.idle-glint').evaluate((glint) => {
    const breath = glint.getAnimations()[0]!;
    const opacities = new Set<string>();
    for (let ms = 0; ms < 3000; ms += 16) {
      breath.currentTime = ms;
      opacities.add(Number(getComputedStyle(glint).opacity).toFixed(3));
    }
    return opacities.size;
  });
  expect(looks).toBeGreaterThan(3);
  expect(looks).toBeLessThan(8);
});

test('at rest the pill hands its glint to a window that draws it, and takes it back when needed', async ({
  openOverlay,
  page,
}) => {
  const shell = await openOverlay({ commands: { set_overlay_glint: () => true } });
  const glints = () => shell.sent('set_overlay_glint').map(({ glint }) => glint);
  const ownGlint = () =>
    page.locator('.idle-glint').evaluate((glint) => ({
      shown: getComputedStyle(glint).visibility === 'visible',
      moving: glint.getAnimations().some((each) => each.playState === 'running'),
    }));

  await expect.poll(glints).toHaveLength(1);
  const [{ box, colours, looks }] = glints();
  expect(box).toEqual({ x: 130, y: 33, width: 20, height: 2 });
  expect(colours).toEqual([{ red: 1, green: 1, blue: 1, alpha: 0.56 }]);
  const opacities = looks.map(({ opacity }: GlintLook) => opacity);
  const stretches = looks.map(({ stretch }: GlintLook) => stretch);
  expect([Math.min(...opacities), Math.max(...opacities)]).toEqual([0.55, 0.95]);
  expect([Math.min(...stretches), Math.max(...stretches)]).toEqual([0.92, 1.08]);
  expect(looks.reduce((sum: number, { seconds }: GlintLook) => sum + seconds, 0)).toBeCloseTo(3);
  expect(await ownGlint()).toEqual({ shown: false, moving: false });

  await page.locator('.hud-pill').hover();
  await expect.poll(() => glints().at(-1)).toBeNull();
  expect(await ownGlint()).toEqual({ shown: true, moving: true });
  await page.mouse.move(0, 0);
  await expect.poll(() => glints().at(-1)?.box).toEqual(box);

  await shell.store({ ...shell.config, hudStyle: 'aurora_veil' });
  await expect.poll(() => glints().at(-1)?.colours).toHaveLength(3);
  await shell.emit('hud-state', { status: 'listening' });
  await expect.poll(() => glints().at(-1)).toBeNull();
});

test('the pill keeps drawing its glint where the window cannot', async ({ openOverlay, page }) => {
  const shell = await openOverlay({ commands: { set_overlay_glint: () => false } });
  await expect.poll(() => shell.sent('set_overlay_glint')).toHaveLength(1);
  const glint = page.locator('.idle-glint:not(.drawn-by-window)');
  await expect
    .poll(() => glint.evaluate((each) => each.getAnimations()[0]?.playState))
    .toBe('running');
  await page.locator('.hud-pill').hover();
  await page.mouse.move(0, 0);
  await shell.store({ ...shell.config, hudStyle: 'aurora_veil' });
  await page.locator('.style-aurora_veil .idle-glint').waitFor();
  expect(shell.sent('set_overlay_glint')).toHaveLength(1);
});
