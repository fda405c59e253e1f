import type { Locator, Page } from 'playwright-core';
import { expect } from 'vitest';
import { freezeClock, MARKUP, test, textsOf } from '../support/page-test';
import { keySlot, recording } from '../support/records';

test('the figures follow the recordings and the keys', async ({ openStudio, page }) => {
  const figures = textsOf(page.locator('.metric-value'));
  const shell = await openStudio('Overview');
  await figures.toEqual(['0', '—', '0 / 0.0m', '0 / 5']);

  await shell.emit('vault-updated', [
    recording('a', { wordCount: 1200, durationMs: 200_000 }),
    recording('b', { wordCount: 34, durationMs: 4000 }),
  ]);
  await shell.emit('keys-updated', {
    slots: [keySlot(1, { latencyEmaMs: 118 }), keySlot(2, { health: 'invalid' })],
  });
  await figures.toEqual(['1,234', '118 ms', '2 / 3.4m', '1 / 5']);
});

test('dictating needs a key that is switched on, healthy or not', async ({
  openStudio,
  button,
  expectNotice,
}) => {
  const shell = await openStudio('Overview');
  await shell.emit('keys-updated', [keySlot(1, { enabled: false })]);
  await button('Dictate').click();
  await expectNotice('Add an API key in API Key Pool first.');

  await shell.emit('keys-updated', [keySlot(1, { health: 'invalid' })]);
  await button('Dictate').click();
  await expect.poll(() => shell.sent('start_dictation')).toEqual([{ sourceText: null }]);
});

test('a running dictation can be read, copied, stopped and cancelled', async ({
  openStudio,
  button,
  page,
}) => {
  const pad = textsOf(page.locator('.compact-live-box'));
  const shell = await openStudio('Overview');
  await shell.emit('hud-state', { status: 'connecting' });
  await pad.toEqual(['Listening…']);
  expect(await button('Copy transcript').isDisabled()).toBe(true);

  await shell.emit('hud-state', { status: 'listening', interimText: MARKUP });
  await pad.toEqual([MARKUP]);
  await button('Stop').click();
  await button('Cancel dictation').click();

  await shell.emit('hud-state', { status: 'processing', interimText: 'dra', finalText: ' done ' });
  expect(await button('Dictate').isDisabled()).toBe(true);
  await button('Copy transcript').click();
  await expect.poll(() => shell.sent('copy_to_clipboard')).toEqual([{ text: 'done' }]);
  expect([shell.sent('stop_dictation'), shell.sent('cancel_dictation')]).toEqual([[{}], [{}]]);
});

test('the mode and the pill design are saved as they are chosen', async ({
  openStudio,
  button,
  page,
}) => {
  const shell = await openStudio('Overview');
  await button('Verbatim').click();
  await page.getByRole('radio', { name: 'Ember Spark' }).press('Space');
  await expect
    .poll(() => shell.config)
    .toMatchObject({ transcriptionMode: 'VERBATIM', hudStyle: 'ember_spark' });
  await textsOf(page.getByRole('radio', { checked: true })).toEqual(['Ember Spark']);
});

// Runs in the page: the distinct positions of the active thumbnail's first bar over some frames.
async function thumbnailPositions(frames: number): Promise<number> {
  const [bar] = document.querySelector('.hud-design-card.active')!.getAnimations({ subtree: true });
  const seen = new Set<number>();
  for (let frame = 0; frame < frames; frame++) {
    await new Promise(requestAnimationFrame);
    seen.add(Number(bar!.currentTime));
  }
  return seen.size;
}

test('the active thumbnail moves at its own pace, and rests in a window left unused', async ({
  openStudio,
  page,
}) => {
  await openStudio('Overview');
  await page.locator('.hud-design-card.active').waitFor();
  // Ninety frames, a second and a half of them: about six steps, however fast the display.
  const positions = await page.evaluate(thumbnailPositions, 90);
  expect(positions).toBeGreaterThan(3);
  expect(positions).toBeLessThan(10);

  await page.evaluate(() => {
    document.hasFocus = () => false;
    dispatchEvent(new Event('blur'));
  });
  await expect.poll(() => page.evaluate(thumbnailPositions, 20)).toBe(1);
});

/**
 * How many pixels beside and under a card differ by more than two steps of 255 between its shadow
 * drawn from images and the plain shadow of its style. Above the card's middle another element's
 * shadow may lie under or over it.
 */
async function shadowMismatch(page: Page, element: Locator): Promise<number> {
  // Else both would be the plain shadow, as they are until the images are painted and have come.
  await expect.poll(() => element.getAttribute('data-drawn-shadow')).not.toBeNull();
  const box = (await element.boundingBox())!;
  const viewport = page.viewportSize()!;
  const x = Math.max(0, Math.floor(box.x - 40));
  const y = Math.floor(box.y + box.height / 2);
  const clip = {
    x,
    y,
    width: Math.min(viewport.width, Math.ceil(box.x + box.width + 40)) - x,
    height: Math.min(viewport.height, Math.ceil(box.y + box.height + 40)) - y,
  };
  const root = page.locator('html');
  const drawn = (await page.screenshot({ clip })).toString('base64');
  await root.evaluate((html) => delete html.dataset.shadowImages);
  const plain = (await page.screenshot({ clip })).toString('base64');
  await root.evaluate((html) => (html.dataset.shadowImages = ''));
  return page.evaluate(
    async (sources) => {
      const pixels = await Promise.all(
        sources.map(async (source) => {
          const image = new Image();
          image.src = `data:image/png;base64,${source}`;
          await image.decode();
          const canvas = document.createElement('canvas');
          [canvas.width, canvas.height] = [image.width, image.height];
          const context = canvas.getContext('2d')!;
          context.drawImage(image, 0, 0);
          return context.getImageData(0, 0, image.width, image.height).data;
        }),
      );
      let differing = 0;
      for (let i = 0; i < pixels[0]!.length; i += 4) {
        const channels = [0, 1, 2].map((at) => Math.abs(pixels[0]![i + at]! - pixels[1]![i + at]!));
        if (Math.max(...channels) > 2) differing++;
      }
      return differing;
    },
    [drawn, plain],
  );
}

test('cards and buttons cast from images the shadows that their style gives them', async ({
  openStudio,
  button,
  page,
}) => {
  const shell = await openStudio('Overview');
  await page.addStyleTag({
    content: '*, ::before { animation: none !important; transition: none !important }',
  });
  // The figures are shorter than their shadow's corners, the live pad is so in the dark only, the
  // chosen design is rounded less and has a wider border, and the buttons are short, one of them
  // narrow too, and cast another shadow, one of them with a layer inside it as well.
  const casting = {
    figures: page.locator('.metrics-bar'),
    'the live pad': page.locator('.card').first(),
    'the chosen design': page.locator('.hud-design-card.active'),
    'the Dictate button': button('Dictate'),
    'the copy button': button('Copy transcript'),
  };
  for (const theme of ['Light', 'Dark']) {
    await button(`Theme: ${theme}`).click();
    // The images are painted again as the theme is set.
    await page
      .locator(`html[data-shadow-images][data-theme="${theme.toLowerCase()}"]`)
      .waitFor({ state: 'attached' });
    for (const [name, element] of Object.entries(casting)) {
      // Each shades the edge of a rounded corner in its own way, and a strong shadow shows it.
      expect(await shadowMismatch(page, element), `${name}, ${theme}`).toBeLessThan(32);
    }
  }
  // A button that turns to another colour casts that colour's shadow.
  await shell.emit('hud-state', { status: 'listening' });
  for (const name of ['Stop', 'Cancel dictation']) {
    expect(await shadowMismatch(page, button(name)), name).toBeLessThan(32);
  }
});

test('as the studio starts, its cards take their image at once and the rest a second later', async ({
  openStudio,
  page,
}) => {
  await freezeClock(page);
  // Another theme than the system's, which the page learns only from the core.
  await openStudio('Overview', { config: { theme: 'dark' } });
  await page.addStyleTag({
    content: '*, ::before { animation: none !important; transition: none !important }',
  });
  await page.locator('html[data-shadow-images][data-theme="dark"]').waitFor({ state: 'attached' });
  const card = page.locator('.card', { hasText: 'Pill Design' });
  expect(await shadowMismatch(page, card)).toBeLessThan(32);
  const figures = page.locator('.metrics-bar');
  expect(await figures.getAttribute('data-drawn-shadow')).toBeNull();

  await page.clock.runFor(1000);
  expect(await shadowMismatch(page, figures)).toBeLessThan(32);
});
