import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';

import { test } from '../support/bounded_test.mjs';
import { builtProgram } from '../support/virtual_desktop/build_folder.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { startScene } from './scene.mjs';

test('spoken words are pasted into another application, and the copied text comes back', async (t) => {
  const { vendaro, editor, clipboard } = await startScene(t);
  await clipboard.write('copied earlier: ঠিকানা');

  await vendaro.dictate('hello café আমি বাংলায় বলি 🎉');

  await editor.untilText('hello café আমি বাংলায় বলি 🎉');
  assert.ok(editor.events.includes('press v'));
  await until(
    'the old text',
    async () => (await clipboard.readText()) === 'copied earlier: ঠিকানা',
  );
  const [recording] = await vendaro.untilRecordings(1);
  assert.equal(recording.insertionStatus, 'Inserted');
  assert.equal(recording.targetApp, 'text_window — Notes');
  assert.match(recording.targetAppIcon, /^text_window_/);
});

test('a picture too large for one transfer comes back byte for byte', async (t) => {
  const { vendaro, editor, clipboard } = await startScene(t);
  const picture = randomBytes(5_000_000);
  await clipboard.write(picture, 'image/png');

  await vendaro.dictate('hello');

  await editor.untilText('hello');
  await until('the picture', async () => (await clipboard.read('image/png')).equals(picture));
});

test('a program that hangs while it owns the clipboard does not keep the words away', async (t) => {
  const { vendaro, editor, clipboard } = await startScene(t);
  const owner = await clipboard.write('never handed over');
  owner.signal('SIGSTOP');

  await vendaro.dictate('hello');

  await editor.untilText('hello');
});

test('a clipboard manager gets the old content when Vendaro quits right after a paste', async (t) => {
  const { desktop, vendaro, editor, clipboard } = await startScene(t);
  const manager = desktop.processes.spawn(builtProgram('clipboard_manager'));
  assert.equal(await manager.readLine(), 'ready');
  await clipboard.write('copied earlier');
  await vendaro.dictate('hello');
  await editor.untilText('hello');

  assert.equal(await vendaro.quit(), 0);

  await until('the manager to finish', () => manager.hasExited);
  assert.equal(await manager.readLine(), 'copied earlier');
});
