import type { Locator, Page } from 'playwright-core';
import { expect } from 'vitest';
import { MARKUP, test, textsOf } from '../support/page-test';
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

/** The mean brightness of a strip just under the element, where its shadow falls. */
async function shadeUnder(page: Page, element: Locator): Promise<number> {
  const box = (await element.boundingBox())!;
  const clip = {
    x: box.x + box.width / 2 - 30,
    y: Math.ceil(box.y + box.height),
    width: 60,
    height: 2,
  };
  const png = (await page.screenshot({ clip })).toString('base64');
  return page.evaluate(async (source) => {
    const image = new Image();
    image.src = `data:image/png;base64,${source}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.width, image.height];
    const context = canvas.getContext('2d')!;
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += data[i]! + data[i + 1]! + data[i + 2]!;
    return sum / (data.length / 4) / 3;
  }, png);
}

test('the figures cast the same shadow as the cards', async ({ openStudio, page }) => {
  await openStudio('Overview');
  await page.locator('html[data-card-shadow]').waitFor({ state: 'attached' });
  const bar = await shadeUnder(page, page.locator('.metrics-bar'));
  const card = await shadeUnder(page, page.locator('.metrics-bar ~ .card').first());
  // The fine layer is faint: it darkens the line under a card by about one step of 255.
  expect(Math.abs(bar - card)).toBeLessThan(0.25);
});
