import { builtProgram } from './build_folder.mjs';

/** The desktop's hardware keyboard. Keys go by their X11 names: 'Alt_R', 'Escape', 'a'. */
export class Keyboard {
  #processes;
  #tool;

  constructor(processes) {
    this.#processes = processes;
  }

  async press(...keys) {
    for (const key of keys) await this.#ask(`press ${key}`);
  }

  async release(...keys) {
    for (const key of keys) await this.#ask(`release ${key}`);
  }

  /** Presses the keys in order and lets them go in reverse. */
  async tap(...keys) {
    await this.press(...keys);
    await this.release(...keys.toReversed());
  }

  /** The modifiers that are held or locked, as an X11 mask: 0 for none, 2 for Caps Lock. */
  async modifiers() {
    return Number(await this.#ask('modifiers -'));
  }

  #ask(request) {
    this.#tool ??= this.#processes.spawn(builtProgram('hardware_keyboard'));
    this.#tool.stdin.write(`${request}\n`);
    return this.#tool.readLine();
  }
}
