import { windowsProgram } from './wine.mjs';

/** What only a Windows program can see or do. Start it before the program under test. */
export class Probe {
  #tool;

  constructor(wine) {
    this.#tool = wine.spawn(windowsProgram('probe'));
  }

  notepadText() {
    return this.#ask('notepadText');
  }

  /** The real Right Alt, Escape and left Shift events that got through since the last call. */
  passedKeys() {
    return this.#ask('passedKeys');
  }

  copy(text) {
    return this.#ask('copy', text);
  }

  clipboard() {
    return this.#ask('clipboard');
  }

  /** { bounds: [x, y, width, height], visible, minimized, foreground, extendedStyle }, or null. */
  window(title) {
    return this.#ask('window', title);
  }

  /** Lets a hook newer than the program's swallow every release of the key F`number`. */
  swallowReleases(number) {
    return this.#ask('swallowReleases', number);
  }

  hasOpenMenu() {
    return this.#ask('hasOpenMenu');
  }

  post(title, message, wparam = 0, lparam = 0) {
    return this.#ask('post', [title, message, wparam, lparam]);
  }

  stop() {
    this.#tool.stdin.end();
    return this.#tool.exited;
  }

  async #ask(request, argument = null) {
    this.#tool.stdin.write(`${JSON.stringify([request, argument])}\n`);
    return JSON.parse(await this.#tool.readLine());
  }
}
