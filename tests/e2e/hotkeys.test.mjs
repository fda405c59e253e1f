import assert from 'node:assert/strict';

import { test } from '../support/bounded_test.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { startScene } from './scene.mjs';

const HANDS_FREE = ['Control_R', 'Alt_R'];

test('the window notices neither Right Alt nor the Escape that cancels, but all other keys', async (t) => {
  const { service, vendaro, editor, keyboard } = await startScene(t);
  const eventsBefore = editor.events.length;

  await keyboard.press('Alt_R');
  await vendaro.sayToService('hello');
  await keyboard.tap('a');
  await keyboard.tap('Escape');
  await vendaro.untilRecording(false);
  await keyboard.release('Alt_R');
  await keyboard.tap('Escape');
  await keyboard.tap('Control_R');

  await until('the last key', () => editor.events.includes('release Control_R'));
  assert.deepEqual(
    editor.events.slice(eventsBefore),
    ['a', 'Escape', 'Control_R'].flatMap((key) => [`press ${key}`, `release ${key}`]),
  );
  assert.equal(await keyboard.modifiers(), 0);
  await until('the connection to close', () => service.received.sockets[0].closeCode);

  await vendaro.dictate('world');
  await editor.untilText('aworld');
  const recordings = await vendaro.untilRecordings(1);
  assert.deepEqual(
    recordings.map((recording) => recording.transcript),
    ['world'],
  );
});

test('hands-free listens from one press of its keys to the next', async (t) => {
  const { vendaro, editor, keyboard } = await startScene(t);

  await keyboard.tap(...HANDS_FREE);
  await vendaro.sayToService('one two');
  await keyboard.tap('Alt_R');
  await vendaro.sayToService('three');
  assert.equal(editor.text, '');
  await keyboard.tap(...HANDS_FREE);

  await editor.untilText('one two three');
  await vendaro.untilRecording(false);
});

test('synthetic keys start nothing', async (t) => {
  const { desktop, vendaro, editor } = await startScene(t);

  // Had they started a hands-free dictation, letting go of Right Alt would not end it.
  await desktop.xdotool('key', HANDS_FREE.join('+'));
  await vendaro.dictate('hello');

  await editor.untilText('hello');
  assert.ok(editor.events.includes('press Alt_R'));
});

test('AltGr dictates, and the paste arrives, on a layout of another script', async (t) => {
  const { desktop, vendaro, editor, keyboard } = await startScene(t);
  await desktop.processes.run('setxkbmap', ['-layout', 'ru', '-option', 'lv3:ralt_switch']);

  await vendaro.dictate('hello');

  await editor.untilText('hello');
  assert.equal(await keyboard.modifiers(), 0);
});

test('Caps Lock as the hotkey does not lock', async (t) => {
  const config = { pushToTalkShortcut: 'Caps Lock' };
  const { vendaro, editor, keyboard } = await startScene(t, { config });

  await keyboard.press('Caps_Lock');
  await vendaro.sayToService('hello');
  await keyboard.release('Caps_Lock');
  await editor.untilText('hello');
  await keyboard.tap('a');

  await editor.untilText('helloa');
});
