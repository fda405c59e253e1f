// A stand-in for the speech service: on loopback, over TLS, with certificates made for the run.
// It transcribes the tones of `synthesize`, so its answer depends on the audio that reached it.
//
//   const service = await startStandIn();
//   service.script({ sockets: [{ fault: 'drop', afterWords: 2 }] });
//   // Run the program against `service.host`, trusting `service.certificatePath`.
//   await service.stop();
//
// Left alone it accepts any key, sends an interim for every word, answers the end of input at
// once, and has no terms to suggest. A program that cannot import it POSTs its script to
// /control/script and GETs /control/received.
import { once } from 'node:events';
import { mkdtemp, rm } from 'node:fs/promises';
import { STATUS_CODES } from 'node:http';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { text } from 'node:stream/consumers';
import { WebSocketServer } from 'ws';

import { makeCertificates } from './certificates.mjs';
import { Conversation } from './conversation.mjs';

export { VOCABULARY, WORD_MS, synthesize } from './tones.mjs';

/**
 * @typedef {object} SocketPlan How one streaming connection is treated.
 * @property {number} [refuse] Refuses the handshake with this HTTP status.
 * @property {boolean} [mute] Never confirms the setup.
 * @property {boolean} [deaf] Confirms the setup and hears no words.
 * @property {boolean} [resumable] Offers a resumption handle.
 * @property {boolean} [binary] Sends its messages as binary frames.
 * @property {number} [finalEvery] Sends a final after this many words, not only at the end.
 * @property {number} [answerDelayMs] Waits this long before it answers the end of input.
 * @property {'drop'|'close'|'stall'|'error'|'goAway'|'oversized'|'brokenText'|'junk'} [fault]
 *   What it does once it has heard `afterWords` words. It goes on talking only after the last two.
 * @property {number} [afterWords]
 * @property {string} [message] The text of the fault 'error'.
 *
 * @typedef {object} RequestPlan How one key probe or `generateContent` call is answered.
 * @property {number} [status]
 * @property {string} [body]
 * @property {number} [bodyBytes] Answers with a body of this size.
 * @property {string[]} [terms] What `generateContent` suggests.
 * @property {boolean} [mute] Never answers.
 * @property {boolean} [stall] Sends the status and never the body.
 */

const SOCKET_PATH = '/ws/google.ai.generativelanguage.v1beta.GenerativeService.BidiGenerateContent';
const PROBE_ROUTE = 'GET /v1beta/models/gemini-transcribe-live-1';
const GENERATE_ROUTE = 'POST /v1beta/models/gemini-4-hydrogen:generateContent';

function addressOf(request) {
  const url = new URL(request.url, 'https://localhost');
  return { path: url.pathname, key: url.searchParams.get('key') };
}

function usualBody(route, status, terms = []) {
  if (status !== 200) return { error: { code: status, message: STATUS_CODES[status] } };
  if (route === PROBE_ROUTE) return { name: 'models/gemini-transcribe-live-1' };
  return { candidates: [{ content: { parts: [{ text: JSON.stringify({ terms }) }] } }] };
}

class StandIn {
  /** "localhost:port" of the service, and of two twins whose certificates must be refused. */
  host;
  untrustedHost;
  misnamedHost;
  /** The authority to trust, as a PEM file. */
  certificatePath;
  /**
   * Since the last `script`, in order of arrival:
   * sockets   { key, serverName, setup, signals, audioBytes, words, firstAudioAt, endedAt, closeCode }
   * requests  { method, path, key, contentType, body }
   */
  received;

  #plans;
  #folder;
  #servers = [];
  #connections = new Set();
  #resumable = new Map();
  #webSockets = new WebSocketServer({ noServer: true });

  /** What a child process needs to find and trust the service. */
  get environment() {
    return {
      SSL_CERT_FILE: this.certificatePath,
      STAND_IN_HOST: this.host,
      STAND_IN_UNTRUSTED_HOST: this.untrustedHost,
      STAND_IN_MISNAMED_HOST: this.misnamedHost,
    };
  }

  /**
   * Forgets what was received. The next connections and requests take one plan each, in order.
   * @param {{ sockets?: SocketPlan[], requests?: RequestPlan[] }} plans
   */
  script({ sockets = [], requests = [] } = {}) {
    this.#plans = { sockets: [...sockets], requests: [...requests] };
    this.received = { sockets: [], requests: [] };
  }

  async start() {
    this.script();
    this.#folder = await mkdtemp(join(tmpdir(), 'stand-in-'));
    const certificates = await makeCertificates(this.#folder);
    this.certificatePath = certificates.authorityPath;
    this.host = await this.#listen(certificates.trusted);
    this.untrustedHost = await this.#listen(certificates.untrusted);
    this.misnamedHost = await this.#listen(certificates.misnamed);
  }

  async stop() {
    for (const server of this.#servers) server.close();
    for (const connection of this.#connections) connection.destroy();
    await rm(this.#folder, { recursive: true, force: true });
  }

  async #listen(tls) {
    const server = createServer(tls, (request, response) =>
      text(request).then(
        (body) => this.#answer(request, body, response),
        () => response.destroy(),
      ),
    );
    server.on('upgrade', (request, socket, head) => this.#upgrade(request, socket, head));
    server.on('connection', (connection) => {
      this.#connections.add(connection);
      connection.on('close', () => this.#connections.delete(connection));
    });
    this.#servers.push(server);
    await once(server.listen(0, '127.0.0.1'), 'listening');
    return `localhost:${server.address().port}`;
  }

  #upgrade(request, socket, head) {
    const { path, key } = addressOf(request);
    const plan = path === SOCKET_PATH ? (this.#plans.sockets.shift() ?? {}) : { refuse: 404 };
    const serverName = socket.servername || '';
    const record = { key, serverName, signals: [], audioBytes: 0, words: [] };
    this.received.sockets.push(record);
    if (plan.refuse) {
      socket.on('error', () => socket.destroy());
      const status = `${plan.refuse} ${STATUS_CODES[plan.refuse]}`;
      socket.end(`HTTP/1.1 ${status}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n`);
      return;
    }
    this.#webSockets.handleUpgrade(request, socket, head, (webSocket) => {
      new Conversation(webSocket, plan, record, this.#resumable);
    });
  }

  #answer(request, body, response) {
    const { method, headers } = request;
    const { path, key } = addressOf(request);
    const route = `${method} ${path}`;
    if (route === 'POST /control/script') this.script(JSON.parse(body));
    if (path.startsWith('/control/')) return response.end(JSON.stringify(this.received));

    this.received.requests.push({ method, path, key, contentType: headers['content-type'], body });
    const isKnown = route === PROBE_ROUTE || route === GENERATE_ROUTE;
    const plan = isKnown ? (this.#plans.requests.shift() ?? {}) : { status: 404 };
    if (plan.mute) return;
    const { status = 200, terms, bodyBytes } = plan;
    response.writeHead(status, { 'content-type': 'application/json' });
    if (plan.stall) response.flushHeaders();
    else if (bodyBytes) response.end('x'.repeat(bodyBytes));
    else response.end(plan.body ?? JSON.stringify(usualBody(route, status, terms)));
  }
}

export async function startStandIn() {
  const service = new StandIn();
  await service.start();
  return service;
}
