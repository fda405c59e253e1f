// Looks into the program's pages through the remote inspector that every WebKitGTK program offers.
//
//   const inspector = await Inspector.reserve();
//   await vendaro.start({ env: inspector.environment });
//   const studio = await inspector.attach('index.html');
//   await studio.evaluate((selector) => document.querySelector(selector).textContent, 'h1');
import { once } from 'node:events';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { WebSocket } from 'ws';

import { until } from './until.mjs';

const LOCAL_PORTS = '/proc/sys/net/ipv4/ip_local_port_range';
const FIRST_PORT = 10_000;
const ATTACHED_WITHIN_MS = 3000;
const POLL_MS = 10;

class InspectedPage {
  #socket;
  #pending = new Map();
  #lastId = 0;
  #targetId;

  constructor(url) {
    this.#socket = new WebSocket(url);
    this.#socket.on('message', (data) => this.#receive(JSON.parse(data)));
    this.#socket.on('error', () => {});
    this.#socket.on('close', () => this.#abandonPending());
  }

  /** Lets another connection take the page, which a page that was reloaded after a crash needs. */
  close() {
    this.#socket.close();
  }

  get isAttached() {
    return this.#targetId !== undefined;
  }

  /** Calls `action` inside the page. Its arguments and its result, awaited, travel as JSON. */
  async evaluate(action, ...args) {
    const expression = `(async () => (${action})(...${JSON.stringify(args)}))()`;
    const { objectId } = await this.#ask('Runtime.evaluate', { expression });
    const awaited = { promiseObjectId: objectId, returnByValue: true };
    return (await this.#ask('Runtime.awaitPromise', awaited)).value;
  }

  async #ask(method, params) {
    const id = ++this.#lastId;
    const forwarded = { targetId: this.#targetId, message: JSON.stringify({ id, method, params }) };
    const { result, error } = await new Promise((resolve, reject) => {
      this.#pending.set(id, resolve);
      const request = { id, method: 'Target.sendMessageToTarget', params: forwarded };
      this.#socket.send(JSON.stringify(request), (failure) => failure && reject(failure));
    });
    if (error || result.wasThrown) throw new Error(JSON.stringify(error ?? result.result));
    return result.result;
  }

  #receive(message) {
    const { method, params } = message;
    if (method === 'Target.targetCreated') this.#targetId = params.targetInfo.targetId;
    if (method === 'Target.targetDestroyed') this.#abandonPending();
    if (method === 'Target.dispatchMessageFromTarget') this.#settle(JSON.parse(params.message));
    if (message.error) this.#settle(message);
  }

  #settle(answer) {
    this.#pending.get(answer.id)?.(answer);
    this.#pending.delete(answer.id);
  }

  #abandonPending() {
    for (const id of this.#pending.keys()) this.#settle({ id, error: 'The page has gone' });
  }
}

export class Inspector {
  #address;

  /**
   * WebKit does not tell which port it took, so a free one is looked for beforehand. It lies below
   * the ports that the system hands out by itself, for a connection or to a server that asks for
   * any port: one of those could take it before WebKit does, and WebKit would go without.
   */
  static async reserve() {
    const lowestOfTheSystems = Number((await readFile(LOCAL_PORTS, 'utf8')).split(/\s/)[0]);
    return until('a free port for the inspector', async () => {
      const port = FIRST_PORT + Math.floor(Math.random() * (lowestOfTheSystems - FIRST_PORT));
      const server = createServer();
      server.listen(port, '127.0.0.1');
      await Promise.race([once(server, 'listening'), once(server, 'error')]);
      const free = server.listening;
      if (free) await once(server.close(), 'close');
      return free && new Inspector(`127.0.0.1:${port}`);
    });
  }

  constructor(address) {
    this.#address = address;
    /** What makes a program offer its pages here. */
    this.environment = { WEBKIT_INSPECTOR_HTTP_SERVER: address };
  }

  /** The page whose address ends in `name`. The connection ends with the program. */
  attach(name) {
    return until(`the inspector of ${name}`, async () => {
      const listing = await (await fetch(`http://${this.#address}/`)).text();
      const path = listing.match(`${name}</div>.*?(/socket/\\d+/\\d+/WebPage)`)?.[1];
      if (!path) return false;
      // A page that is being loaded anew after a crash may never take a connection made meanwhile.
      const page = new InspectedPage(`ws://${this.#address}${path}`);
      const deadline = performance.now() + ATTACHED_WITHIN_MS;
      while (!page.isAttached && performance.now() < deadline) await sleep(POLL_MS);
      if (!page.isAttached) page.close();
      return page.isAttached && page;
    });
  }
}
