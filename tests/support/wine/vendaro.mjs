import { join } from 'node:path';

import { Vendaro } from '../virtual_desktop/vendaro.mjs';
import { LOCAL_APP_DATA, windowsProgram } from './wine.mjs';

export const PROGRAM = windowsProgram('vendaro_under_test');

/** The Windows program under test. It has no pages; `invoke` stands in for the studio's. */
export class WindowsVendaro extends Vendaro {
  dataFolder = join(LOCAL_APP_DATA, 'mirel', 'Mirel', 'data');

  #processes;

  constructor({ desktop, service }) {
    super(desktop, service);
    this.#processes = desktop.processes;
  }

  launch({ args = [], env, wrapper = [] } = {}) {
    return this.#processes.spawn('wine', [...wrapper, PROGRAM, ...args], { env });
  }

  /** Calls a command as the studio's page would, one at a time. */
  async invoke(command, args = {}) {
    this.process.stdin.write(`${JSON.stringify({ document: 'test', id: 1, command, args })}\n`);
    const answer = JSON.parse(await this.process.readLine());
    if ('error' in answer) throw new Error(answer.error);
    return answer.value;
  }
}
