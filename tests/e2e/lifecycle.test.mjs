import assert from 'node:assert/strict';
import { copyFile, mkdir, readFile, readdir, rm } from 'node:fs/promises';
import { join } from 'node:path';

import { test } from '../support/bounded_test.mjs';
import { builtProgram } from '../support/virtual_desktop/build_folder.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { PILL_TITLE, PUSH_TO_TALK, STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { threadCount, webProcessesOf } from '../support/virtual_desktop/web_processes.mjs';
import { prepareScene, startScene } from './scene.mjs';
import { findWindowOfType, startWindowScene } from './window_scene.mjs';

const THREADS_OF_A_STARTED_WEB_PROCESS = 5;
const TRAY_TITLE = 'Vendaro by Orrin .* Voice Dictation';
const AUTOSTART_ENTRY = 'xq.dravenholt.vendaro.desktop';

// From the top of the tray's menu.
const MENU = ['dictate', 'open', 'mode', 'autostart', 'quit'];

async function clickTrayIcon({ desktop }, button) {
  const icon = await desktop.untilWindow(TRAY_TITLE);
  await desktop.xdotool('mousemove', '--window', icon, 8, 8, 'click', button);
}

async function chooseFromTrayMenu(scene, entry) {
  await clickTrayIcon(scene, 3);
  await until('the menu', () => findWindowOfType(scene, 'POPUP_MENU'));
  await scene.desktop.xdotool('key', 'Home', ...Array(MENU.indexOf(entry)).fill('Down'), 'Return');
}

function untilStudioHasFocus({ desktop }) {
  return until('the studio to have the focus', async () => {
    return (await desktop.xdotool('getactivewindow', 'getwindowname')) === STUDIO_TITLE;
  });
}

function untilStudioIsGone({ desktop }) {
  return until('the studio to go', async () => !(await desktop.findWindow(STUDIO_TITLE)));
}

async function assertQuitsCleanly({ vendaro }) {
  await until('the program to end', () => vendaro.process.hasExited);
  assert.equal(await vendaro.process.exited, 0, vendaro.process.errorOutput);
}

test("the tray's menu dictates and quits, and a click on its icon opens the studio", async (t) => {
  const scene = await startScene(t, { tray: true });
  const { desktop, vendaro, editor } = scene;
  assert.equal(await desktop.findWindow(STUDIO_TITLE), undefined);

  await chooseFromTrayMenu(scene, 'dictate');
  await vendaro.sayToService('hello');
  await chooseFromTrayMenu(scene, 'dictate');
  await editor.untilText('hello');

  await clickTrayIcon(scene, 1);
  await untilStudioHasFocus(scene);

  await chooseFromTrayMenu(scene, 'quit');
  await assertQuitsCleanly(scene);
});

// A dictation begun then would still be listening when the program ends, and its words be lost.
test('once Quit waits for a text, the push-to-talk key starts nothing', async (t) => {
  const scene = await startScene(t, { tray: true });
  const { service, vendaro, keyboard } = scene;
  service.script({ sockets: [{ answerDelayMs: 5000 }] });
  await keyboard.press(PUSH_TO_TALK);
  await vendaro.sayToService('hello');
  await keyboard.release(PUSH_TO_TALK);

  await chooseFromTrayMenu(scene, 'quit');
  await keyboard.press(PUSH_TO_TALK);
  await assertQuitsCleanly(scene);
  await keyboard.release(PUSH_TO_TALK);

  const { entries } = await vendaro.readJson('vault/vault.json');
  const recordings = await readdir(join(vendaro.dataFolder, 'vault', 'recordings'));
  assert.deepEqual(
    recordings,
    entries.map((entry) => entry.wavFilename),
  );
  assert.equal(entries.length, 1);
});

// Each new web process is killed before its page can say a word, until the program gives up. Not
// before it has started its threads: WebKit ends the program when one dies before it has told its
// number, which it does while it runs alone.
test('web views that keep crashing while a dictation finishes end the program as Quit does', async (t) => {
  const { service, vendaro } = await startScene(t);
  service.script({ sockets: [{ answerDelayMs: 600_000 }] });
  await vendaro.dictate('hello');
  await until('the end of the input', () => service.received.sockets[0].endedAt);

  const { pid } = vendaro.process;
  await until('the program to give up on its web views', async () => {
    if (vendaro.process.hasExited) return true;
    for (const web of await webProcessesOf(pid)) {
      if ((await threadCount(web)) >= THREADS_OF_A_STARTED_WEB_PROCESS)
        process.kill(web, 'SIGKILL');
    }
    return false;
  });

  assert.equal(await vendaro.process.exited, 101, vendaro.process.errorOutput);
  await until('the message', () => vendaro.process.errorOutput.endsWith('\n'));
  assert.match(
    vendaro.process.errorOutput,
    /^error while running Vendaro desktop application: the web view of the window "\w+" keeps crashing\n$/,
  );
  const { entries } = await vendaro.readJson('vault/vault.json');
  assert.equal(entries.length, 1);
});

for (const signal of ['SIGTERM', 'SIGINT']) {
  test(`${signal} quits, and discards a running dictation`, async (t) => {
    const scene = await startScene(t);
    const { vendaro, keyboard } = scene;
    await keyboard.press(PUSH_TO_TALK);
    await vendaro.sayToService('hello');

    vendaro.process.signal(signal);

    await assertQuitsCleanly(scene);
    assert.deepEqual(await readdir(join(vendaro.dataFolder, 'vault', 'recordings')), []);
  });
}

test('a second start brings back the studio, closed or minimised, where it was', async (t) => {
  const scene = await startWindowScene(t);
  const { desktop, vendaro, studio } = scene;
  await desktop.xdotool('windowmove', '--sync', studio.id, 30, 70);
  const place = await desktop.xdotool('getwindowgeometry', studio.id);

  for (const putAway of [
    ['key', 'alt+F4'],
    ['windowminimize', studio.id],
  ]) {
    await untilStudioHasFocus(scene);
    await desktop.xdotool(...putAway);
    await untilStudioIsGone(scene);

    assert.equal(await vendaro.launch({ args: ['--autostart'] }).exited, 0);
    await untilStudioHasFocus(scene);
    await until('the studio to be in its place', async () => {
      return (await desktop.xdotool('getwindowgeometry', studio.id)) === place;
    });
  }
  assert.equal(vendaro.process.hasExited, false);
});

test('a copy that was killed does not keep the next one from starting', async (t) => {
  const { desktop, vendaro } = await prepareScene(t);
  await vendaro.start();
  await vendaro.process.stop();
  await until('the pill to go', async () => !(await desktop.findWindow(PILL_TITLE)));

  await vendaro.start({ args: [] });
  await desktop.untilWindow(STUDIO_TITLE);
});

test('the first run leaves an autostart entry that works from any folder, and the tray removes it', async (t) => {
  const { desktop, service, vendaro } = await prepareScene(t, { tray: true });
  await rm(vendaro.dataFolder, { recursive: true });
  const folder = join(desktop.folder, 'my "$apps" \\ `é`');
  const executable = join(folder, 'vendaro');
  await mkdir(folder);
  await copyFile(builtProgram('vendaro_under_test'), executable);
  const env = service.environment;
  const autostart = join(desktop.environment.XDG_CONFIG_HOME, 'autostart');

  vendaro.process = desktop.processes.spawn(executable, [], { env });
  await desktop.untilWindow(PILL_TITLE);
  assert.equal(await vendaro.quit(), 0);

  // The shell keeps what `gio` starts from being cleared away when `gio` ends.
  const logIn = ['-c', 'gio launch "$0" && cat', join(autostart, AUTOSTART_ENTRY)];
  desktop.processes.spawn('sh', logIn, { env });
  const pid = await desktop.xdotool('getwindowpid', await desktop.untilWindow(PILL_TITLE));
  assert.equal(await readFile(`/proc/${pid}/cmdline`, 'utf8'), `${executable}\0--autostart\0`);

  await chooseFromTrayMenu({ desktop }, 'autostart');
  await until('the entry to go', async () => (await readdir(autostart)).length === 0);
});

test('without a display it says so and ends with 101', async (t) => {
  const { vendaro } = await prepareScene(t, { sound: false });

  const program = vendaro.launch({ env: { DISPLAY: undefined } });

  assert.equal(await program.exited, 101);
  await until('the message', () => program.errorOutput.endsWith('\n'));
  assert.match(program.errorOutput, /^error while running Vendaro desktop application: .*display/);
});
