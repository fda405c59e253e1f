import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';

import { test } from '../support/bounded_test.mjs';
import { WORD_MS } from '../support/stand_in/tones.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { PUSH_TO_TALK } from '../support/virtual_desktop/vendaro.mjs';
import { prepareScene, startScene } from './scene.mjs';
import { startWindowScene } from './window_scene.mjs';

test('without a sound server or a microphone the pill says so, until both are there', async (t) => {
  const { desktop, vendaro, keyboard, pill } = await startWindowScene(t, { sound: false });
  const expectComplaint = async () => {
    await pill.untilShown('.hud-pill.state-idle');
    await keyboard.tap(PUSH_TO_TALK);
    await pill.untilShown('.hud-pill.state-error', 'No microphone input device found');
  };

  await expectComplaint();
  await desktop.sound.start({ microphone: false });
  await expectComplaint();

  await desktop.sound.stop();
  await desktop.sound.start();
  const editor = await desktop.openTextWindow();
  await vendaro.dictate('hello');
  await editor.untilText('hello');
});

test('without a network the pill says so, the recording is kept, and window and clipboard are left alone', async (t) => {
  const { desktop, service, vendaro, keyboard, clipboard, pill } = await startWindowScene(t);
  const editor = await desktop.openTextWindow();
  const owner = await clipboard.write('untouched');
  await service.stop();

  await keyboard.press(PUSH_TO_TALK);
  await vendaro.say('hello world');
  await keyboard.release(PUSH_TO_TALK);

  await pill.untilShown('.hud-pill.state-error', 'WebSocket connection error: ');
  const [recording] = await vendaro.untilRecordings(1);
  assert.equal(recording.transcript, '');
  assert.ok(recording.durationMs >= WORD_MS);
  assert.equal(editor.text, '');
  assert.equal(owner.hasExited, false);
  assert.equal(await vendaro.quit(), 0);
});

// "No speech" would blame the user for what the network or the service did.
for (const { story, plan, told } of [
  {
    story: 'a connection dropped before any word',
    plan: { fault: 'drop', afterWords: 0 },
    told: 'WebSocket error: The connection was cut off',
  },
  {
    story: 'a refusal with 429',
    plan: { refuse: 429 },
    told: 'Rate limit exceeded (HTTP/WS 429): The handshake was refused with HTTP 429',
  },
]) {
  test(`after ${story} the pill says so, and the recording is kept`, async (t) => {
    const { service, vendaro, keyboard, pill } = await startWindowScene(t);
    service.script({ sockets: [plan] });

    await keyboard.press(PUSH_TO_TALK);
    await vendaro.say('hello world');
    await keyboard.release(PUSH_TO_TALK);

    await pill.untilShown('.hud-pill.state-error');
    const shown = await pill.evaluate(() => document.querySelector('.hud-pill').textContent);
    assert.equal(shown, told);
    const [recording] = await vendaro.untilRecordings(1);
    assert.equal(recording.transcript, '');
  });
}

test('when the sound server dies the words so far arrive, and the next dictation works', async (t) => {
  const { desktop, vendaro, editor, keyboard } = await startScene(t);

  await keyboard.press(PUSH_TO_TALK);
  await vendaro.sayToService('one');
  await desktop.sound.stop();
  await keyboard.release(PUSH_TO_TALK);
  await editor.untilText('one');

  await desktop.sound.start();
  await vendaro.dictate('two');
  await editor.untilText('onetwo');
});

test('when the target window vanishes the words are kept, and the next dictation works', async (t) => {
  const config = { liveTypingMode: 'live_smart' };
  const { desktop, vendaro, editor, keyboard } = await startScene(t, { config });

  await keyboard.press(PUSH_TO_TALK);
  await vendaro.sayToService('one two');
  await editor.process.stop();
  await vendaro.sayToService('three four');
  await keyboard.release(PUSH_TO_TALK);
  const [recording] = await vendaro.untilRecordings(1);
  assert.equal(recording.transcript, 'one two three four');

  const next = await desktop.openTextWindow('Letter');
  await vendaro.dictate('five');
  await next.untilText('five');
  assert.ok(!next.events.includes(`press ${PUSH_TO_TALK}`));
});

test('Quit ends with code 0 while the service has yet to answer, and keeps the recording', async (t) => {
  const { service, vendaro, keyboard } = await prepareScene(t);

  service.script({ sockets: [{ mute: true }] });
  await vendaro.start();
  await keyboard.press(PUSH_TO_TALK);
  await until('the connection', () => service.received.sockets[0]?.setup);
  assert.equal(await vendaro.quit(), 0);
  await keyboard.release(PUSH_TO_TALK);
  assert.equal(await keyboard.modifiers(), 0);

  service.script({ sockets: [{ answerDelayMs: 600_000 }] });
  await vendaro.start();
  await vendaro.dictate('hello');
  await until('the end of the input', () => service.received.sockets[0].endedAt);
  assert.equal(await vendaro.quit(), 0);
  const { entries } = await vendaro.readJson('vault/vault.json');
  assert.equal(entries.length, 1);
  assert.equal(entries[0].transcript, '');
  assert.ok(entries[0].durationMs >= WORD_MS);
  const recordings = join(vendaro.dataFolder, 'vault', 'recordings');
  assert.deepEqual(await readdir(recordings), [entries[0].wavFilename]);
});
