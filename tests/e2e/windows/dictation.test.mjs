import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { test } from '../../support/bounded_test.mjs';
import { SCREEN, until } from '../../support/virtual_desktop/desktop.mjs';
import { PILL_TITLE } from '../../support/virtual_desktop/vendaro.mjs';
import { NOTEPAD_TITLE, startScene } from './scene.mjs';

const WORDS = 'hello café আমি বাংলায় বলি 🎉';

test('spoken words are pasted into Notepad, and the copied text comes back', async (t) => {
  const { vendaro, probe, keyboard, untilNotepadText } = await startScene(t);
  await probe.copy('copied\r\nearlier: ঠিকানা');

  await vendaro.dictate(WORDS);

  await untilNotepadText(WORDS);
  await until(
    'the old text',
    async () => (await probe.clipboard()) === 'copied\r\nearlier: ঠিকানা',
  );

  await keyboard.tap('Shift_L');
  const passed = [];
  await until('Shift', async () => passed.push(...(await probe.passedKeys())) >= 2);
  assert.deepEqual(passed, ['Shift_L down', 'Shift_L up'], 'Right Alt must not get through');

  const [recording] = await vendaro.untilRecordings(1);
  assert.equal(recording.transcript, WORDS);
  assert.equal(recording.insertionStatus, 'Inserted');
  assert.match(recording.targetApp, /Notepad/);
  assert.match(recording.targetAppIcon, /^notepad_[0-9a-f]{8}$/);
  const stored = (...path) => readFile(join(vendaro.dataFolder, ...path), 'latin1');
  assert.match(await stored('vault/recordings', recording.wavFilename), /^RIFF/);
  assert.match(await stored('app_icons', `${recording.targetAppIcon}.png`), /^.PNG/);
});

test('words can be typed instead, which leaves the clipboard alone', async (t) => {
  const config = { defaultPasteStrategy: 'direct_unicode', restoreClipboard: false };
  const { vendaro, probe, untilNotepadText } = await startScene(t, { config });
  await probe.copy('untouched');

  await vendaro.dictate(WORDS);

  await untilNotepadText(WORDS);
  assert.equal(await probe.clipboard(), 'untouched');
});

// Windows takes both keys for up meanwhile: the one is swallowed, the other lifted for the typing.
for (const [shortcut, key] of [
  ['Right Alt', 'Alt_R'],
  ['Left Ctrl', 'Control_L'],
]) {
  test(`live typing goes on while ${shortcut} is held`, async (t) => {
    const config = { liveTypingMode: 'live_smart', pushToTalkShortcut: shortcut };
    const { vendaro, probe, keyboard, untilNotepadText } = await startScene(t, { config });

    await keyboard.press(key);
    await vendaro.sayToService('one two three');
    await until('the first word', async () => (await probe.notepadText()).startsWith('one'));
    await vendaro.sayToService('four five');
    await keyboard.release(key);

    await vendaro.untilRecordings(1);
    await untilNotepadText('one two three four five');
  });
}

// As another program's newer hook can, and Windows itself once it has given up on a hook that
// answered late. The key repeats while it is held, as a keyboard's do on Windows.
test('push-to-talk ends when its release never reaches the hook, and works again after', async (t) => {
  const { vendaro, probe, keyboard, untilNotepadText } = await startScene(t, {
    config: { pushToTalkShortcut: 'F8' },
  });
  await keyboard.repeatHeldKeys(true);
  t.after(() => keyboard.repeatHeldKeys(false));
  await probe.swallowReleases(8);

  await keyboard.press('F8');
  // Held past the first repeats, however soon the words are heard.
  await Promise.all([sleep(1500), vendaro.sayToService('the quick brown fox')]);
  await keyboard.release('F8');
  await untilNotepadText('the quick brown fox');

  await keyboard.press('F8');
  await vendaro.sayToService('lazy dog');
  await keyboard.release('F8');
  const recordings = await vendaro.untilRecordings(2);
  assert.deepEqual(recordings.map((recording) => recording.transcript).sort(), [
    'lazy dog',
    'the quick brown fox',
  ]);
});

test('Escape discards a hands-free dictation, and the shortcut ends the next one', async (t) => {
  const { vendaro, probe, keyboard, untilNotepadText } = await startScene(t);

  await keyboard.tap('Control_R', 'Alt_R');
  await vendaro.sayToService('lazy dog');
  await keyboard.tap('Escape');
  await vendaro.untilRecording(false);
  assert.ok(!(await probe.passedKeys()).includes('Escape down'));

  await keyboard.tap('Control_R', 'Alt_R');
  await vendaro.sayToService('quick fox');
  await keyboard.tap('Control_R', 'Alt_R');

  await untilNotepadText('quick fox');
  const recordings = await vendaro.untilRecordings(1);
  assert.deepEqual(
    recordings.map((recording) => recording.transcript),
    ['quick fox'],
  );
});

test('a connection that drops in mid-sentence loses no word', async (t) => {
  const keys = ['the-first-key-for-the-stand-in', 'the-second-key-for-the-stand-in'];
  const { vendaro, service, keyboard, untilNotepadText } = await startScene(t, { keys });
  service.script({ sockets: [{ fault: 'drop', afterWords: 2 }] });

  await keyboard.press('Alt_R');
  await vendaro.say('one two three four five six');
  await until('the last word', () => service.received.sockets[1]?.words.includes('six'));
  await keyboard.release('Alt_R');

  await untilNotepadText('one two three four five six');
});

test('the pill floats at the top, and takes the mouse only over itself and never the focus', async (t) => {
  const [TOPMOST, TRANSPARENT, TOOL_WINDOW, LAYERED, NO_ACTIVATE] = [8, 32, 128, 1 << 19, 1 << 27];
  const INTERACTIVE = TOPMOST | TOOL_WINDOW | NO_ACTIVATE;
  const CLICK_THROUGH = INTERACTIVE | TRANSPARENT | LAYERED;
  const { desktop, probe, vendaro } = await startScene(t);
  const untilStyles = (styles) =>
    until(`the styles ${styles.toString(16)}`, async () => {
      return ((await probe.window(PILL_TITLE)).extendedStyle & CLICK_THROUGH) === styles;
    });

  await untilStyles(CLICK_THROUGH);
  const { bounds } = await probe.window(PILL_TITLE);
  assert.deepEqual(bounds, [(SCREEN.width - 280) / 2, 4, 280, 68]);

  await vendaro.invoke('set_overlay_hit_rect', { x: 20, y: 10, width: 100, height: 30 });
  await desktop.xdotool('mousemove', bounds[0] + 70, bounds[1] + 25);
  await untilStyles(INTERACTIVE);
  await desktop.xdotool('click', 1, 'mousemove_relative', 100, 0);
  await untilStyles(CLICK_THROUGH);
  assert.ok((await probe.window(NOTEPAD_TITLE)).foreground);

  await vendaro.invoke('hide_overlay_window');
  await until('the pill to hide', async () => !(await probe.window(PILL_TITLE)).visible);
});
