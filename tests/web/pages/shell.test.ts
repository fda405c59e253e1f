import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { failsWith, FakeShell } from '../support/fake-shell';
import { freezeClock, MARKUP, pageUrl, test, textsOf } from '../support/page-test';
import { keySlot, recording } from '../support/records';

const VIEWS = ['Overview', 'Audio Vault', 'API Key Pool', 'Dictionary', 'Settings'];

test('nothing is saved until the settings have arrived from the core', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  const shell = await openStudio('Dictionary', {
    commands: { get_app_snapshot: failsWith('bad vault') },
  });
  await expectNotice('Failed to load Studio state: bad vault');

  const trigger = page.getByLabel('Snippet trigger phrase').first();
  await trigger.fill('changed');
  await expectNotice('Could not save config: Settings could not be loaded (bad vault)');
  expect(await trigger.inputValue()).toBe('my email');
  expect(shell.sent('save_config')).toEqual([]);

  await shell.store({ ...shell.config, snippets: [] });
  await button('Theme: Dark').click();
  await expect.poll(() => shell.config).toMatchObject({ snippets: [], theme: 'dark' });
});

test.for(['an edit', 'an event'])(
  'after a failed fetch of the settings, %s asks again, and then edits are saved',
  async (trigger, { openStudio, button, page, expectNotice }) => {
    const shell = await openStudio('Overview', {
      config: { theme: 'dark' },
      commands: { get_app_snapshot: failsWith('bad vault') },
    });
    await expectNotice('Failed to load Studio state: bad vault');
    shell.commands.get_app_snapshot = () => ({ config: shell.config });

    if (trigger === 'an edit') {
      await button('Theme: Light').click();
      await expectNotice('Could not save config: Settings could not be loaded (bad vault)');
    } else {
      await shell.emit('hud-state', { status: 'idle' });
    }
    await page.locator('html[data-theme=dark]').waitFor({ state: 'attached' });
    expect(shell.sent('get_app_snapshot')).toHaveLength(2);

    await button('Theme: Light').click();
    await expect.poll(() => shell.config.theme).toBe('light');
    expect(shell.sent('save_config')).toHaveLength(1);
  },
);

/** Opens the studio with a snapshot that is held back until `answer` is called. */
async function openWithSnapshotHeld(page: Page) {
  let answer = () => {};
  const answered = new Promise<void>((resolve) => (answer = resolve));
  const shell: FakeShell = new FakeShell(page, {
    config: { pushToTalkShortcut: 'Left Ctrl' },
    commands: { get_app_snapshot: () => answered.then(() => ({ config: shell.config })) },
  });
  await shell.open(pageUrl('index.html'));
  await expect.poll(() => shell.sent('get_app_snapshot')).toHaveLength(1);
  return answer;
}

test('the studio is first drawn with the settings from the core, not with the defaults', async ({
  page,
}) => {
  const answer = await openWithSnapshotHeld(page);
  expect(await page.locator('#root').innerHTML()).toBe('');

  answer();
  await textsOf(page.locator('main kbd').first()).toEqual(['Left Ctrl']);
});

test('a core that does not answer leaves the studio blank a few seconds only', async ({
  page,
  expectNotice,
}) => {
  await freezeClock(page);
  const answer = await openWithSnapshotHeld(page);
  await page.clock.runFor(4900);
  expect(await page.locator('#root').innerHTML()).toBe('');

  await page.clock.runFor(100);
  await expectNotice('Failed to load Studio state: the core has not answered in 5 s');
  await textsOf(page.locator('main kbd').first()).toEqual(['Right Alt']);

  answer();
  await textsOf(page.locator('main kbd').first()).toEqual(['Left Ctrl']);
});

// Runs in the page before its scripts. The browser here cannot change the size of a pixel alone,
// so the page gets one that the test changes, with the queries on it that a browser would answer.
function fakePixelRatio() {
  let ratio = 1;
  const watchers: { media: string; listeners: Set<EventListener> }[] = [];
  const matchMedia = window.matchMedia.bind(window);
  Object.defineProperty(window, 'devicePixelRatio', { get: () => ratio });
  window.matchMedia = (media) => {
    if (!media.includes('resolution')) return matchMedia(media);
    const listeners = new Set<EventListener>();
    watchers.push({ media, listeners });
    const watched = (_: string, listener: EventListener) => listeners.add(listener);
    const unwatched = (_: string, listener: EventListener) => listeners.delete(listener);
    return {
      media,
      matches: media === `(resolution: ${ratio}dppx)`,
      addEventListener: watched,
      removeEventListener: unwatched,
    } as unknown as MediaQueryList;
  };
  Object.assign(window, {
    changePixelRatio(next: number) {
      const before = `(resolution: ${ratio}dppx)`;
      ratio = next;
      for (const { media, listeners } of watchers.filter((each) => each.media === before)) {
        for (const listener of [...listeners])
          listener(new MediaQueryListEvent('change', { media }));
      }
    },
  });
}

test('the cards take shadows painted for the new size of a pixel, the window unchanged', async ({
  openStudio,
  page,
}) => {
  await page.addInitScript(fakePixelRatio);
  // The image that tall cards share, and the one painted for the short figures.
  const slices = () =>
    page.evaluate(() => {
      const bar = getComputedStyle(document.querySelector('.metrics-bar')!);
      const shared = getComputedStyle(document.documentElement).getPropertyValue(
        '--card-shadow-slice',
      );
      return [shared, bar.getPropertyValue('--drawn-slice')].map(parseFloat);
    });
  await openStudio('Overview');
  // The images are painted a while after the start.
  await expect.poll(async () => (await slices()).every(Number.isFinite)).toBe(true);
  const atOne = await slices();
  for (const ratio of [2, 1.5]) {
    await page.evaluate((next) => (window as any).changePixelRatio(next), ratio);
    // The figures' own image is cut at a whole pixel of the new size.
    await expect
      .poll(async () => {
        const [shared, own] = await slices();
        return [shared, Math.abs(own! - atOne[1]! * ratio) <= 1];
      })
      .toEqual([atOne[0]! * ratio, true]);
  }
});

test('a failed save is reported as text for a while, and the edit stays', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  await freezeClock(page);
  await openStudio('Settings', { commands: { save_config: failsWith(MARKUP) } });
  await button('Smart').click();
  await expectNotice(`Could not save config: ${MARKUP}`);
  await textsOf(page.locator('.status-mode-pill.offline')).toEqual(['Verbatim']);

  await page.clock.runFor(3800);
  expect(await page.getByRole('status').count()).toBe(1);
  await page.clock.runFor(400);
  await textsOf(page.getByRole('status')).toEqual([]);
});

test('the theme is the chosen one, or follows the system', async ({ openStudio, button, page }) => {
  const canvas = () =>
    expect.poll(() => page.evaluate(() => getComputedStyle(document.body).backgroundColor));
  const [light, dark] = ['rgb(247, 246, 242)', 'rgb(17, 18, 20)'];
  await openStudio('Overview');
  await canvas().toBe(light);
  await page.emulateMedia({ colorScheme: 'dark' });
  await canvas().toBe(dark);
  await button('Theme: Light').click();
  await canvas().toBe(light);
});

test('an event without a payload makes the page fetch the state afresh', async ({
  openStudio,
  page,
}) => {
  const shell = await openStudio('Audio Vault');
  shell.commands.get_app_snapshot = () => ({ keyPool: [keySlot(1)] });
  shell.commands.list_vault_entries = () => [recording('fetched')];

  await shell.emit('keys-updated', null);
  await textsOf(page.locator('.status-mode-pill.online')).toEqual(['Smart']);
  await shell.emit('vault-updated', null);
  await textsOf(page.locator('.vault-transcript')).toEqual(['Transcript fetched']);
});

test('no view overflows the smallest window, however long its texts', async ({
  openStudio,
  button,
  page,
}) => {
  const long = 'W'.repeat(300);
  await page.setViewportSize({ width: 640, height: 520 });
  const shell = await openStudio('Overview', {
    config: { customVocabulary: [long], microphoneDevice: long },
    microphones: [{ id: long, name: long, isDefault: true }],
    vault: [recording('long', { transcript: long })],
  });
  await shell.emit('hud-state', { status: 'listening', interimText: long });

  for (const view of VIEWS) {
    await button(view).click();
    const overflows = await page
      .locator('main, nav, .card, .vault-card, .slot-card')
      .evaluateAll((boxes) => boxes.filter((box) => box.scrollWidth > box.clientWidth).length);
    expect(overflows, view).toBe(0);
  }
});

test('the page is drawn while the font service keeps it waiting', async ({ page }) => {
  await page.route(/^https:/, () => {});
  await page.goto(pageUrl('index.html'), { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
  await textsOf(page.getByRole('heading', { level: 1 })).toEqual(['Overview']);
});

test('in a plain browser, a dictation in the studio shows on the overlay page', async ({
  page,
  button,
}) => {
  const overlay = await page.context().newPage();
  await overlay.goto(pageUrl('overlay.html'));
  await page.goto(pageUrl('index.html'));

  await button('Dictate').click();
  await overlay.getByRole('button', { name: 'Stop dictation' }).waitFor();
  await button('Stop').click();
  await overlay.getByLabel('Inserted').waitFor();
  await button('Audio Vault').click();
  await textsOf(page.getByRole('article')).toHaveLength(5);

  await overlay.getByRole('button', { name: 'Zen Line' }).click();
  await overlay.getByRole('button', { name: 'Micro' }).click();
  await overlay.getByRole('button', { name: 'Error' }).click();
  await textsOf(overlay.locator('.style-zen_line.size-micro')).toEqual(['All keys busy']);
});
