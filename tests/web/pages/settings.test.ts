import { UiDefaultConfig } from '@web/shared/defaults';
import { readFile } from 'node:fs/promises';
import { expect } from 'vitest';
import { failsWith } from '../support/fake-shell';
import { test, textsOf } from '../support/page-test';

const PUSH_TO_TALK = 'Set Push to Talk shortcut';
const HANDS_FREE = 'Set Hands-Free shortcut';

test('every control saves its own member and nothing else', async ({
  openStudio,
  button,
  page,
}) => {
  const shell = await openStudio('Settings', {
    commands: { list_microphones: () => ['default', 'USB Mic'] },
  });
  const presses = ['Refresh microphones', 'Verbatim', 'Micro', 'Corner', 'Dark'];
  for (const name of [...presses, 'Developer', 'Live Direct', 'Manual']) await button(name).click();
  for (const control of await page.getByRole('switch').all()) await control.click();
  await page.getByRole('radio', { name: 'Zen Line' }).click();
  await page.getByLabel('Audio Vault retention').selectOption('Keep forever');
  await page.getByLabel('Microphone device').selectOption({ index: 1 });

  await expect
    .poll(() => shell.config)
    .toEqual({
      ...UiDefaultConfig,
      transcriptionMode: 'VERBATIM',
      microphoneDevice: 'USB Mic',
      pillSize: 'micro',
      pillPosition: 'bottom_right',
      hudStyle: 'zen_line',
      theme: 'dark',
      liveTypingMode: 'live_direct',
      vadMode: 'manual',
      audioVaultRetentionDays: 0,
      keepIdlePillDocked: false,
      soundEffectsEnabled: false,
      launchAtStartup: false,
      restoreClipboard: false,
    });
  await page.getByLabel('Microphone device').selectOption('System Default');
  await expect.poll(() => shell.config.microphoneDevice).toBeNull();
});

test('an unusual retention has its own option; an unplugged microphone shows as the default', async ({
  openStudio,
  page,
}) => {
  await openStudio('Settings', {
    config: { audioVaultRetentionDays: 14, microphoneDevice: 'Unplugged' },
  });
  await textsOf(page.locator('option:checked')).toEqual(['System Default', '14 days']);
});

test("a shortcut is recorded while the core's hotkeys rest, and can be reset", async ({
  openStudio,
  button,
  page,
}) => {
  const shell = await openStudio('Settings');
  // Held down long enough to repeat.
  await button(PUSH_TO_TALK).focus();
  await page.keyboard.down('Enter');
  await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await textsOf(button(PUSH_TO_TALK)).toEqual(['Press key…']);

  await page.keyboard.down('ControlLeft');
  await textsOf(button(PUSH_TO_TALK)).toEqual(['Left Ctrl']);
  await page.keyboard.press('Space');
  await page.keyboard.up('ControlLeft');
  await expect.poll(() => shell.config.pushToTalkShortcut).toBe('Left Ctrl+Space');
  expect(shell.sent('set_hotkeys_suspended')).toEqual([{ suspended: true }, { suspended: false }]);

  await button('Reset Push to Talk to Right Alt').click();
  await expect.poll(() => shell.config.pushToTalkShortcut).toBe('Right Alt');
});

test('however a capture is given up, nothing is saved and the hotkeys come back', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  const shell = await openStudio('Settings');
  const ways = [
    () => page.keyboard.press('Escape'),
    () => button(HANDS_FREE).click(),
    () => page.evaluate(() => dispatchEvent(new Event('blur'))),
    async () => {
      await page.keyboard.press('AltRight');
      await expectNotice('Push-to-Talk and Hands-Free hotkeys must be different.');
    },
    () => button('Overview').click(),
  ];
  const suspensions = [];
  for (const giveUp of ways) {
    await button(HANDS_FREE).click();
    await giveUp();
    suspensions.push({ suspended: true }, { suspended: false });
    await expect.poll(() => shell.sent('set_hotkeys_suspended')).toEqual(suspensions);
  }
  expect(shell.sent('save_config')).toEqual([]);
});

test('an export is downloaded under the UTC date', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  const bundle = JSON.stringify({ exportedAt: 'now', config: UiDefaultConfig }, null, 2);
  await page.clock.setFixedTime('2027-01-01T00:30:00+06:00');
  const shell = await openStudio('Settings', {
    commands: { export_portable_config: () => bundle },
  });
  const [download] = await Promise.all([page.waitForEvent('download'), button('Export').click()]);
  expect(download.suggestedFilename()).toBe('mirel-config-2026-12-31.json');
  expect(await readFile(await download.path(), 'utf8')).toBe(bundle);

  shell.commands.export_portable_config = failsWith('no memory');
  await button('Export').click();
  await expectNotice('Export failed: no memory');
});

test('an import applies a settings file, and changes nothing for any other', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  const shell = await openStudio('Settings', {
    commands: { import_portable_config: ({ json }) => JSON.parse(json) },
  });
  async function importFile(text: string) {
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      button('Import').click(),
    ]);
    await chooser.setFiles({ name: 'a.json', mimeType: 'text/plain', buffer: Buffer.from(text) });
  }

  await importFile('<html>');
  await expectNotice(/^Invalid config JSON: ./);
  expect([shell.sent('import_portable_config'), shell.sent('save_config')]).toEqual([[], []]);

  await importFile('{"toggleShortcut":"F9"}');
  await expectNotice('Configuration imported');
  await textsOf(button(HANDS_FREE)).toEqual(['F9']);
});
