// A whole X11 desktop without a screen. It shares nothing with the real one or with other virtual
// ones, so any number can run side by side.
//
//   const desktop = await startDesktop({ tray: true });
//   const editor = await desktop.openTextWindow();
//   await desktop.keyboard.tap('Shift_L', 'a');
//   await editor.untilText('A');
//   await desktop.stop();
//
// The keyboard and the text window need the target `desktop_tools` of the preset `linux`.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Clipboard } from './clipboard.mjs';
import { Keyboard } from './keyboard.mjs';
import { Processes } from './processes.mjs';
import { SoundServer } from './sound_server.mjs';
import { TextWindow } from './text_window.mjs';
import { NeverComing, until } from './until.mjs';

export { NeverComing, until };

export const SCREEN = { width: 1280, height: 900 };

const BUS_CONFIG = fileURLToPath(new URL('session_bus.conf', import.meta.url));

function environmentIn(folder) {
  return {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: join(folder, 'home'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CACHE_HOME: join(folder, 'cache'),
    XDG_RUNTIME_DIR: folder,
    PULSE_SERVER: `unix:${folder}/pulse/native`,
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${folder}/bus`,
    NO_AT_BRIDGE: '1',
    GSETTINGS_BACKEND: 'memory',
    // Nothing listens there, which keeps the pages from fetching their web fonts.
    https_proxy: 'http://127.0.0.1:1',
  };
}

class Desktop {
  constructor(folder) {
    /** Temporary, and removed by `stop`. */
    this.folder = folder;
    /** What a program needs to run on this desktop. */
    this.environment = environmentIn(folder);
    this.processes = new Processes(this.environment);
    this.keyboard = new Keyboard(this.processes);
    this.clipboard = new Clipboard(this.processes);
    this.sound = new SoundServer(this.processes);
  }

  async start({ compositor = false, tray = false, sound = true }) {
    await mkdir(this.environment.HOME);
    await Promise.all([this.#startScreen(), this.#startBus()]);
    await Promise.all([this.#startWindowManager(), sound && this.sound.start()]);
    if (compositor) await this.#startCompositor();
    if (tray) await this.#startTray();
  }

  async stop() {
    await this.processes.stopAll();
    await rm(this.folder, { recursive: true, force: true, maxRetries: 5 });
  }

  /** For the mouse and for windows. Its keys count as synthetic; `keyboard` has real ones. */
  async xdotool(...args) {
    return (await this.processes.run('xdotool', args.map(String))).trim();
  }

  /** The id of the visible window with exactly this title, if there is one. */
  findWindow(title) {
    return this.xdotool('search', '--onlyvisible', '--limit', 1, '--name', `^${title}$`).catch(
      () => undefined,
    );
  }

  untilWindow(title) {
    return until(`the window "${title}"`, () => this.findWindow(title));
  }

  async focusWindow(title) {
    const id = await this.untilWindow(title);
    await until(`the focus on "${title}"`, async () => {
      if ((await this.xdotool('getactivewindow').catch(() => '')) === id) return true;
      await this.xdotool('windowactivate', id);
    });
  }

  /** Resolves once it has the focus. */
  async openTextWindow(title = 'Notes') {
    const window = new TextWindow(this.processes, title);
    await this.focusWindow(title);
    await until('the text field to take the focus', () => window.events.includes('focus in'));
    return window;
  }

  /** Saves the whole screen in the format that the file's name implies. */
  async screenshot(path) {
    await this.processes.run('import', ['-silent', '-window', 'root', path]);
  }

  /** The colour that the screen shows at a point, as 'rrggbb'. */
  async colourAt(x, y) {
    const args = ['-silent', '-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'rgb:-'];
    return (await this.processes.run('import', args, { binary: true })).toString('hex');
  }

  async #startScreen() {
    const screen = ['-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`];
    const args = ['-displayfd', '1', '-nolisten', 'tcp', '-noreset', ...screen];
    // It removes its socket only when it is asked to end.
    const server = this.processes.spawn('Xvfb', args, { stopSignal: 'SIGTERM' });
    this.environment.DISPLAY = `:${await server.readLine()}`;
  }

  #startBus() {
    const address = `--address=${this.environment.DBUS_SESSION_BUS_ADDRESS}`;
    const args = [`--config-file=${BUS_CONFIG}`, address, '--print-address'];
    return this.processes.spawn('dbus-daemon', args).readLine();
  }

  #startWindowManager() {
    return this.processes.spawn('openbox', ['--sm-disable', '--startup', 'echo']).readLine();
  }

  #startCompositor() {
    this.processes.spawn('xcompmgr');
    return until('the compositor', () => this.xdotool('search', '--name', 'xcompmgr'));
  }

  #startTray() {
    this.processes.spawn('trayer', ['--edge', 'bottom', '--align', 'right', '--width', '20']);
    return this.untilWindow('panel');
  }
}

/** @param {{ compositor?: boolean, tray?: boolean, sound?: boolean }} options */
export async function startDesktop(options = {}) {
  const desktop = new Desktop(await mkdtemp(join(tmpdir(), 'desktop-')));
  try {
    await desktop.start(options);
  } catch (error) {
    await desktop.stop();
    throw error;
  }
  return desktop;
}
