import { createInterface } from 'node:readline';

import { builtProgram } from './build_folder.mjs';
import { until } from './until.mjs';

/** Another application: a GTK window with a text field. */
export class TextWindow {
  text = '';
  /** When `text` last changed, on the clock of `performance.now`. */
  changedAt;
  /** What it has noticed so far, such as 'press a', 'release Alt_R', 'focus in', 'focus out'. */
  events = [];

  constructor(processes, title) {
    this.title = title;
    this.process = processes.spawn(builtProgram('text_window'), [title]);
    createInterface(this.process.stdout).on('line', (line) => {
      if (!line.startsWith('text ')) return this.events.push(line);
      this.text = Buffer.from(line.slice('text '.length), 'base64').toString();
      this.changedAt = performance.now();
    });
  }

  untilText(expected) {
    return until(`the text ${JSON.stringify(expected)}`, () => {
      if (this.text !== expected) throw new Error(`the window has ${JSON.stringify(this.text)}`);
      return true;
    });
  }
}
