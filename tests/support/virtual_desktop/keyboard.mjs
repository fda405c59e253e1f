import { setTimeout as sleep } from 'node:timers/promises';

import { builtProgram } from './build_folder.mjs';

const KEY_NAMES = { ' ': 'space', ',': 'comma', '.': 'period', '-': 'minus' };

/** The keys that type one character on a US layout. */
function keysFor(character) {
  if (KEY_NAMES[character]) return [KEY_NAMES[character]];
  if (!/^[a-z0-9]$/i.test(character)) throw new Error(`No key is known for "${character}"`);
  return character === character.toLowerCase() ? [character] : ['Shift_L', character.toLowerCase()];
}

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

  /**
   * Types the text a key every `intervalMs`, as a person would, without waiting for any window.
   * Resolves to the time each key went down, on the clock of `performance.now()`.
   */
  async type(text, intervalMs) {
    const pressedAt = [];
    const start = performance.now();
    for (const [index, character] of [...text].entries()) {
      await sleep(start + index * intervalMs - performance.now());
      pressedAt.push(performance.now());
      await this.tap(...keysFor(character));
    }
    return pressedAt;
  }

  /**
   * Lets a held key repeat as a real keyboard's does, a busy machine or not, until called with
   * false. The keys do not repeat otherwise, since a release that a busy machine delays would make
   * them.
   */
  async repeatHeldKeys(on) {
    await this.#ask(`repeat ${on ? 'on' : 'off'}`);
  }

  /** Clicks a mouse button where the mouse is, with no program to start first. */
  async click(button = 1) {
    await this.#ask(`click ${button}`);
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
