import assert from 'node:assert/strict';
import { rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { test } from '../../support/bounded_test.mjs';
import { until } from '../../support/virtual_desktop/desktop.mjs';
import { STUDIO_TITLE } from '../../support/virtual_desktop/vendaro.mjs';
import { PROGRAM } from '../../support/wine/vendaro.mjs';
import { prepareScene, startScene } from './scene.mjs';

const RUN_KEY = String.raw`HKCU\Software\Microsoft\Windows\CurrentVersion\Run`;
const [WM_CLOSE, WM_KEYDOWN, WM_SYSCOMMAND, SC_MINIMIZE] = [0x10, 0x100, 0x112, 0xf020];
const [RETURN, UP, RIGHT, DOWN] = [0x0d, 0x26, 0x27, 0x28];
const TRAY = 'mirel-tray';

// A click with the mouse, as the user makes it. Were the program only told of a click, the window
// manager would give its window no focus, for lack of input from the user, as Windows would not.
async function clickTrayIcon(desktop, button) {
  const slot = await until('the icon in the tray', async () => {
    const tray = await desktop.untilWindow('panel');
    const children = await desktop.processes.run('xwininfo', ['-id', tray, '-children']);
    return children.match(/^\s+(0x[0-9a-f]+) .*\s(?!1x1\+)\d+x\d+[+-]/m)?.[1];
  });
  await desktop.xdotool('mousemove', '--window', slot, 8, 8, 'click', button);
}

function untilStudio(probe, expected) {
  return until(`the studio to be ${JSON.stringify(expected)}`, async () => {
    const studio = await probe.window(STUDIO_TITLE);
    return Object.entries(expected).every(([name, value]) => studio[name] === value);
  });
}

// The menu is worked with keys alone, so it is opened as the taskbar reports a right click: the
// mouse of a real one would rest on an entry of the menu, which it opens under the cursor.
async function chooseFromTray({ probe }, ...keys) {
  await probe.post(TRAY, 0x8000, 0, 0x205);
  await until('the menu', () => probe.hasOpenMenu());
  for (const key of [...keys, RETURN]) await probe.post(TRAY, WM_KEYDOWN, key);
}

test('a second start hands over to the running copy, whose studio only ever hides', async (t) => {
  const { desktop, vendaro, probe } = await startScene(t);
  const IN_FRONT = { visible: true, minimized: false, foreground: true };
  await untilStudio(probe, { visible: false });

  assert.equal(await vendaro.launch().exited, 0);
  await untilStudio(probe, IN_FRONT);

  await probe.post(STUDIO_TITLE, WM_SYSCOMMAND, SC_MINIMIZE);
  await untilStudio(probe, { minimized: true });
  assert.equal(await vendaro.launch().exited, 0);
  await untilStudio(probe, IN_FRONT);

  await probe.post(STUDIO_TITLE, WM_CLOSE);
  await untilStudio(probe, { visible: false });
  await clickTrayIcon(desktop, 1);
  await untilStudio(probe, IN_FRONT);
});

test('the Run key is set at the first start and then follows the setting', async (t) => {
  const { wine, vendaro } = await prepareScene(t);
  const entry = async () =>
    (await wine.registry('query', RUN_KEY, '/v', 'Vendaro'))?.match(/REG_SZ +(.*)/)[1];
  const command = `"Z:${PROGRAM.replaceAll('/', '\\')}" --autostart`;
  await wine.registry('delete', RUN_KEY, '/v', 'Vendaro', '/f');
  await rm(vendaro.dataFolder, { recursive: true });

  await vendaro.start();
  assert.equal(await entry(), command);

  const { config } = await vendaro.invoke('get_app_snapshot');
  for (const launchAtStartup of [false, true]) {
    await vendaro.invoke('save_config', { config: { ...config, launchAtStartup } });
    assert.equal(await entry(), launchAtStartup ? command : undefined);
  }
});

test('a microphone is listed under the name by which it can be chosen', async (t) => {
  const { vendaro } = await prepareScene(t);
  await vendaro.start();

  const microphones = await vendaro.invoke('list_microphones');

  assert.ok(microphones.some(({ name }) => name === 'Microphone'));
  assert.equal(microphones.filter(({ isDefault }) => isDefault).length, 1);
});

test('a dictation from the tray menu reaches the window that was in front', async (t) => {
  const scene = await startScene(t);
  const { vendaro, untilNotepadText } = scene;

  await chooseFromTray(scene, DOWN);
  await vendaro.sayToService('hello');
  await chooseFromTray(scene, DOWN);

  await untilNotepadText('hello');
});

test('the tray menu changes the mode, and quits in the middle of a dictation', async (t) => {
  const scene = await startScene(t);
  const { vendaro } = scene;

  await chooseFromTray(scene, DOWN, DOWN, DOWN, RIGHT, DOWN);
  await until('the new mode', async () => {
    return (await vendaro.readJson('config.json')).transcriptionMode === 'VERBATIM';
  });

  await chooseFromTray(scene, DOWN);
  await vendaro.sayToService('hello');
  await chooseFromTray(scene, UP);
  await until('the program to end', () => vendaro.process.hasExited);
  assert.equal(await vendaro.process.exited, 0);
});

test('a browser that fails while a dictation finishes ends the program as Quit does', async (t) => {
  const { service, vendaro } = await startScene(t);
  service.script({ sockets: [{ answerDelayMs: 600_000 }] });
  await vendaro.dictate('hello');
  await until('the end of the input', () => service.received.sockets[0].endedAt);

  vendaro.process.stdin.write('!fail the browser has gone\n');

  assert.equal(await vendaro.process.exited, 101);
  await until('the message', () => vendaro.process.errorOutput.endsWith('\n'));
  assert.equal(
    vendaro.process.errorOutput,
    'error while running Vendaro desktop application: the browser has gone\n',
  );
  const { entries } = await vendaro.readJson('vault/vault.json');
  assert.equal(entries.length, 1);
});

test('a missing browser ends the start with a message', async (t) => {
  const { vendaro } = await prepareScene(t);

  const started = vendaro.launch({ env: { WITHOUT_BROWSER: '1' } });

  assert.equal(await started.exited, 101);
  await until('the message', () => started.errorOutput.endsWith('\n'));
  assert.equal(
    started.errorOutput,
    'error while running Vendaro desktop application: Failed to setup app: there is no browser\n',
  );
});

test('started without a console, a failed start shows its message in a box', async (t) => {
  const { desktop, vendaro, keyboard } = await prepareScene(t);
  await writeFile(join(vendaro.dataFolder, 'config.json'), '{ not JSON');

  const started = vendaro.launch({ wrapper: ['start', '/wait', '/unix'] });

  await desktop.focusWindow('Vendaro');
  await keyboard.tap('Return');
  assert.equal(await started.exited, 101);
});
