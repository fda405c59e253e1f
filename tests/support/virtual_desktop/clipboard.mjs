import { until } from './until.mjs';

const TEXT = 'UTF8_STRING';

/** The clipboard as other programs use it. */
export class Clipboard {
  #processes;

  constructor(processes) {
    this.#processes = processes;
  }

  /** Copies text, or bytes of the given type. Returns the process that now owns the clipboard. */
  async write(content, type = TEXT) {
    const owner = this.#processes.spawn('xclip', ['-selection', 'clipboard', '-quiet', '-t', type]);
    owner.stdin.end(content);
    await until('the copy', async () => (await this.read(type)).equals(Buffer.from(content)));
    return owner;
  }

  read(type) {
    const args = ['-selection', 'clipboard', '-out', '-t', type];
    return this.#processes.run('xclip', args, { binary: true });
  }

  async readText() {
    return (await this.read(TEXT)).toString();
  }
}
