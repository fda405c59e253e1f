import assert from 'node:assert/strict';

import { test } from '../support/bounded_test.mjs';
import { startScene } from './scene.mjs';

const CAPS_LOCK = 2;

// Several times as many different characters as a layout has keys to spare.
const ALPHABETS = [
  'Grüße, ÉCOLE! 🎉',
  'অআইঈউঊঋএঐওঔ কখগঘঙচছজঝঞটঠডঢণ তথদধনপফবভমযরলশষসহ',
  'αβγδεζηθικλμνξοπρστυφχψω ΑΒΓΔ\tабвгдежзийклмнопрстуфхцчшщъыьэюя',
].join('\n');

const TYPING = {
  defaultPasteStrategy: 'direct_unicode',
  snippets: [{ trigger: 'my email', replacement: ALPHABETS }],
};

test('any text is typed as it is, with Caps Lock on, and leaves keyboard and clipboard alone', async (t) => {
  const { desktop, vendaro, editor, keyboard, clipboard } = await startScene(t, { config: TYPING });
  const layout = () => desktop.processes.run('xkbcomp', [desktop.environment.DISPLAY, '-']);
  const owner = await clipboard.write('untouched');
  await keyboard.tap('Caps_Lock');
  const layoutBefore = await layout();

  await vendaro.dictate('my email');

  await editor.untilText(ALPHABETS);
  await vendaro.untilRecordings(1);
  assert.equal(await keyboard.modifiers(), CAPS_LOCK);
  assert.equal(owner.hasExited, false);
  await vendaro.quit();
  assert.equal(await layout(), layoutBefore);
});

test('typing still works after a run that was killed with every spare key in use', async (t) => {
  const { desktop, vendaro, editor } = await startScene(t, { config: TYPING });
  await vendaro.dictate('my email');
  await editor.untilText(ALPHABETS);
  await vendaro.process.stop();
  await vendaro.start();
  await desktop.focusWindow(editor.title);

  await vendaro.dictate('আমি');

  await editor.untilText(`${ALPHABETS}আমি`);
  assert.ok(!editor.events.includes('press v'));
});

for (const { shortcut, keys } of [
  { shortcut: 'Right Alt', keys: ['Alt_R'] },
  // Control reaches the window, and the blanks that are typed are presses of the hotkey's own key.
  { shortcut: 'Ctrl+Space', keys: ['Control_L', 'space'] },
]) {
  test(`live typing puts words into the window while ${shortcut} is held`, async (t) => {
    const config = { liveTypingMode: 'live_smart', pushToTalkShortcut: shortcut };
    const { vendaro, editor, keyboard } = await startScene(t, { config });

    await keyboard.press(...keys);
    await vendaro.sayToService('hello café আমি 🎉 dog');
    await editor.untilText('hello café আমি');
    await keyboard.release(...keys);

    await editor.untilText('hello café আমি 🎉 dog');
    await vendaro.untilRecordings(1);
    assert.ok(!editor.events.includes('press v'));
    assert.equal(await keyboard.modifiers(), 0);
  });
}
