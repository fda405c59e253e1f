// The program under test, on a virtual desktop and beside the stand-in service.
//
//   const vendaro = new Vendaro(desktop, service);
//   await vendaro.configure({ config: { liveTypingMode: 'live_smart' } });
//   await vendaro.start();
//   await vendaro.dictate('hello world');
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { synthesize } from '../stand_in/tones.mjs';
import { builtProgram } from './build_folder.mjs';
import { MICROPHONE_FORMAT } from './sound_server.mjs';
import { until } from './until.mjs';

export const STUDIO_TITLE = 'Vendaro';
export const PILL_TITLE = 'Vendaro HUD';
export const PUSH_TO_TALK = 'Alt_R';
export const API_KEY = 'key-for-the-stand-in-service';

/** The content of a keys.json with these keys in its first slots. */
export function keyPool(keys) {
  const slots = keys.map((key, index) => ({
    slot: index + 1,
    label: `Key ${index + 1}`,
    key,
    enabled: true,
    health: 'untested',
    successCount: 0,
    errorCount: 0,
    consecutiveFailures: 0,
  }));
  return { strategy: 'priority', roundRobinCursor: 0, slots };
}

export class Vendaro {
  /** The running program, or the one that ran last. */
  process;

  #desktop;
  #service;

  constructor(desktop, service) {
    this.#desktop = desktop;
    this.#service = service;
    this.dataFolder = join(desktop.environment.XDG_DATA_HOME, 'mirel', 'Mirel', 'data');
  }

  /** Writes the settings that differ from the defaults, and the API keys. */
  async configure({ config = {}, keys = [API_KEY] } = {}) {
    await mkdir(this.dataFolder, { recursive: true });
    await this.writeJson('config.json', { schemaVersion: 5, ...config });
    await this.writeJson('keys.json', keyPool(keys));
  }

  /** Starts a copy and does not wait for it. `wrapper` is a command to run it through. */
  launch({ args = [], env, wrapper = [] } = {}) {
    const [command, ...rest] = [...wrapper, builtProgram('vendaro_under_test'), ...args];
    return this.#desktop.processes.spawn(command, rest, {
      env: { ...this.#service.environment, ...env },
    });
  }

  /** Resolves when the hotkeys work. The studio stays hidden unless `args` is given. */
  async start({ args = ['--autostart'], ...options } = {}) {
    this.process = this.launch({ args, ...options });
    // The idle pill is the last thing that the start-up shows.
    await until('the pill', () => this.process.hasExited || this.#desktop.findWindow(PILL_TITLE));
    if (this.process.hasExited) throw new Error(`It did not start: ${this.process.errorOutput}`);
  }

  /** Resolves to the exit code. */
  async quit() {
    this.process.signal('SIGTERM');
    await until('the program to end', () => this.process.hasExited);
    return this.process.exited;
  }

  untilRecording(expected = true) {
    const what = `the microphone to be ${expected ? 'opened' : 'closed'}`;
    return until(what, async () => (await this.#desktop.sound.isRecording()) === expected);
  }

  /** Speaks words of the stand-in's vocabulary into a dictation that is running or starting. */
  async say(words) {
    await this.untilRecording();
    await this.#desktop.sound.speak(synthesize(words, MICROPHONE_FORMAT));
  }

  /** The same, and resolves once the service has heard the last of them. */
  async sayToService(words) {
    const heard = () => this.#service.received.sockets.flatMap((socket) => socket.words).length;
    const expected = heard() + words.split(' ').length;
    await this.say(words);
    await until(`the service to hear "${words}"`, () => heard() >= expected);
  }

  /** One push-to-talk dictation. Resolves when the key has been let go. */
  async dictate(words) {
    await this.#desktop.keyboard.press(PUSH_TO_TALK);
    await this.sayToService(words);
    await this.#desktop.keyboard.release(PUSH_TO_TALK);
  }

  /** The entries of the vault, once there are at least `count` of them. */
  untilRecordings(count) {
    return until(`${count} recordings`, async () => {
      const { entries } = await this.readJson('vault/vault.json');
      return entries.length >= count && entries;
    });
  }

  async readJson(file) {
    return JSON.parse(await readFile(join(this.dataFolder, file), 'utf8'));
  }

  writeJson(file, value) {
    return writeFile(join(this.dataFolder, file), JSON.stringify(value));
  }
}
