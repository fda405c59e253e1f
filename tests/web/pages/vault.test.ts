import { times } from '@web/shared/numbers';
import { synthesizePreviewWav } from '@web/shared/preview/wav';
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { deferred } from '../support/deferred';
import { failsWith } from '../support/fake-shell';
import { MARKUP, test, textsOf } from '../support/page-test';
import { recording } from '../support/records';

const LONG_MS = 120_000;
const LONG_AUDIO = synthesizePreviewWav(LONG_MS, 'any');
const TWO = ['a', 'b'].map((id) => recording(id, { durationMs: LONG_MS }));

const transcripts = (page: Page) => textsOf(page.locator('.vault-transcript'));

/** Answers with a function that counts the audio elements now making sound. */
async function watchAudio(page: Page) {
  const started = await page.evaluateHandle(() => {
    const started: HTMLMediaElement[] = [];
    const { play } = HTMLMediaElement.prototype;
    HTMLMediaElement.prototype.play = function () {
      started.push(this);
      return play.call(this);
    };
    return started;
  });
  return () => started.evaluate((all) => all.filter((audio) => !audio.paused).length);
}

test('a search narrows the list and marks its matches, all as plain text', async ({
  openStudio,
  button,
  page,
}) => {
  const vault = [recording('a', { transcript: MARKUP, targetApp: MARKUP }), recording('b')];
  await openStudio('Audio Vault', { vault });
  await page.getByLabel('Search Audio Vault').fill('<B>');
  await transcripts(page).toEqual([MARKUP]);
  await textsOf(page.locator('mark')).toEqual(['<b>']);

  await button('Bangla').click();
  await transcripts(page).toEqual([]);
  await page.getByText('No recordings yet').waitFor();
});

test("a card shows its application's own icon, or else a fitting glyph", async ({
  openStudio,
  page,
}) => {
  const targets = ['Code.exe — notes', 'chrome.exe — WhatsApp', 'chrome.exe — News', null];
  await openStudio('Audio Vault', {
    vault: targets.map((targetApp, i) => recording(`r${i}`, { targetApp })),
    commands: { get_app_icons_map: () => ({ proc_code: 'data:image/png;base64,' }) },
  });
  const badges = page.locator('.vault-app-icon');
  await expect
    .poll(() => badges.evaluateAll((all) => all.map((badge) => badge.classList[1] ?? 'plain')))
    .toEqual(['real', 'whatsapp', 'browser', 'plain']);
});

test('a recording plays, seeks and pauses, is fetched once and falls silent with the view', async ({
  openStudio,
  button,
  page,
}) => {
  const shell = await openStudio('Audio Vault', {
    vault: TWO.slice(0, 1),
    commands: { get_vault_audio_base64: () => LONG_AUDIO },
  });
  const sounding = await watchAudio(page);
  const time = textsOf(page.locator('.wav-time'));

  await button('Play').click();
  await button('Pause').waitFor();
  await page.getByRole('slider').click();
  await time.toEqual([expect.stringMatching(/^01:/)]);
  await button('Pause').click();
  await time.toEqual(['02:00']);
  expect(await sounding()).toBe(0);

  await button('Play').click();
  await time.toEqual([expect.stringMatching(/^00:/)]);
  expect(await sounding()).toBe(1);
  await button('Overview').click();
  expect(await sounding()).toBe(0);
  expect(shell.sent('get_vault_audio_base64')).toEqual([{ id: 'a' }]);
});

test('audio that arrives late does not play over the recording chosen since', async ({
  openStudio,
  button,
  page,
}) => {
  const late = deferred<string>();
  const shell = await openStudio('Audio Vault', {
    vault: TWO,
    commands: { get_vault_audio_base64: ({ id }) => (id === 'a' ? late.promise : LONG_AUDIO) },
  });
  const sounding = await watchAudio(page);
  await button('Play').first().click();
  await button('Play').last().click();
  await button('Pause').waitFor();

  late.resolve(LONG_AUDIO);
  await shell.delivered();
  expect(await sounding()).toBe(1);
});

test('a slow re-transcription does not bring back a recording deleted meanwhile', async ({
  openStudio,
  button,
  page,
}) => {
  const slow = deferred<object>();
  const shell = await openStudio('Audio Vault', {
    vault: TWO,
    commands: { retranscribe_vault_entry: () => slow.promise },
  });
  await button('Re-transcribe').first().click();
  expect(await button('Re-transcribe').first().isDisabled()).toBe(true);
  await button('Delete').last().click();
  await transcripts(page).toEqual(['Transcript a']);

  slow.resolve(recording('a', { transcript: 'Heard again' }));
  await transcripts(page).toEqual(['Heard again']);
  await button('Copy transcript').click();
  await expect.poll(() => shell.sent('copy_to_clipboard')).toEqual([{ text: 'Heard again' }]);
  expect(shell.sent('delete_vault_entry')).toEqual([{ id: 'b' }]);
});

test('a recording without a transcript has nothing to copy', async ({ openStudio, button }) => {
  const shell = await openStudio('Audio Vault', {
    vault: [recording('heard'), recording('silent', { transcript: '' })],
  });
  const [heard, silent] = [button('Copy transcript').first(), button('Copy transcript').last()];
  expect(await silent.isDisabled()).toBe(true);
  await silent.click({ force: true });
  await heard.click();
  await expect.poll(() => shell.sent('copy_to_clipboard')).toEqual([{ text: 'Transcript heard' }]);
  expect(await silent.getAttribute('class')).not.toContain('copied');
});

test.for([
  ['Play', 'get_vault_audio_base64', 'Unable to play WAV audio: gone'],
  ['Re-transcribe', 'retranscribe_vault_entry', 'Re-transcribe failed: gone'],
  ['Delete', 'delete_vault_entry', 'Delete failed: gone'],
] as const)(
  'a failed %s is reported and can be tried again',
  async ([name, command, notice], { openStudio, button, expectNotice }) => {
    await openStudio('Audio Vault', {
      vault: [recording('a')],
      commands: { [command]: failsWith('gone') },
    });
    await button(name).click();
    await expectNotice(notice);
    expect(await button(name).isEnabled()).toBe(true);
  },
);

test('thousands of recordings scroll as one list, though few are drawn', async ({
  openStudio,
  page,
}) => {
  const wordy = (i: number) => `Number ${i}.` + ' word'.repeat((i % 3) * 60);
  const vault = times(3000, (i) => recording(`r${i}`, { transcript: wordy(i) }));
  await openStudio('Audio Vault', { vault });
  const numberAt = (y: number) =>
    page.evaluate((y) => document.elementFromPoint(700, y)?.closest('[data-row]')?.textContent, y);
  const scrollTo = (fraction: number) =>
    page.locator('main').evaluate((main, fraction) => {
      main.scrollTo({ top: main.scrollHeight * fraction, behavior: 'instant' });
    }, fraction);

  await page.getByText('Number 2.').click();
  await scrollTo(0.5);
  await expect.poll(() => numberAt(10)).toMatch(/Number 1[45]\d\d\./);
  await expect.poll(() => numberAt(750)).toMatch(/Number 15\d\d\./);
  expect(await page.getByRole('article').count()).toBeLessThan(30);

  await scrollTo(1);
  await expect.poll(() => numberAt(680)).toMatch('Number 2999.');
  await scrollTo(0);
  await textsOf(page.getByTitle('Click to collapse')).toEqual([wordy(2)]);
});

test('another view opens at its top, however far down the list was scrolled', async ({
  openStudio,
  page,
  button,
}) => {
  await openStudio('Audio Vault', { vault: times(200, (i) => recording(`r${i}`)) });
  const main = page.locator('main');
  await main.evaluate((main) => main.scrollTo({ top: main.scrollHeight, behavior: 'instant' }));
  expect(await main.evaluate((main) => main.scrollTop)).toBeGreaterThan(0);

  await button('Settings').click();
  await expect.poll(() => main.evaluate((main) => main.scrollTop)).toBe(0);
});

test('each new list from the core shows whole: one more, one changed, one gone', async ({
  openStudio,
  page,
}) => {
  const three = ['c', 'b', 'a'].map((id) => recording(id));
  const shell = await openStudio('Audio Vault', { vault: three });
  await transcripts(page).toEqual(['Transcript c', 'Transcript b', 'Transcript a']);

  const changed = recording('b', { transcript: 'Transcript b, heard again' });
  await shell.emit('vault-updated', [recording('d'), ...three.slice(0, 1), changed, three[2]]);
  await transcripts(page).toEqual([
    'Transcript d',
    'Transcript c',
    'Transcript b, heard again',
    'Transcript a',
  ]);
  await shell.emit('vault-updated', [recording('d'), changed, three[2]]);
  await transcripts(page).toEqual(['Transcript d', 'Transcript b, heard again', 'Transcript a']);
  await shell.emit('vault-updated', { notAList: true });
  await expect.poll(() => shell.sent('list_vault_entries')).toHaveLength(1);
});

test('the first list after the start is read as what changed since the list first shown', async ({
  openStudio,
  page,
}) => {
  // Counts the entries that come back from the reader of the lists as new or changed.
  await page.addInitScript(() => {
    const counted = window as unknown as { readAsNew: number };
    counted.readAsNew = 0;
    window.Worker = class extends Worker {
      constructor(...given: ConstructorParameters<typeof Worker>) {
        super(...given);
        this.addEventListener('message', ({ data }) => {
          for (const piece of data.pieces ?? []) counted.readAsNew += piece.entries?.length ?? 0;
        });
      }
    };
  });
  const shown = times(50, (i) => recording(`r${i}`));
  const shell = await openStudio('Audio Vault', { vault: shown });
  await shell.emit('vault-updated', [recording('new'), ...shown]);
  await expect
    .poll(() => page.locator('.vault-transcript').first().textContent())
    .toBe('Transcript new');
  expect(await page.evaluate(() => (window as unknown as { readAsNew: number }).readAsNew)).toBe(1);
});
