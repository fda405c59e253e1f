// The service's side of one streaming connection.
import { randomUUID } from 'node:crypto';

import { Ear } from './tones.mjs';

const OVERSIZED_BYTES = 17 << 20;

/** What the service knows of one dictation; a resumption handle carries it to a new connection. */
class Session {
  ear = new Ear();
  committed = [];
  pending = [];
}

function segment(words) {
  const text = words.join(' ');
  return { text, languageCode: /\p{Script=Bengali}/u.test(text) ? 'bn-BD' : 'en-US' };
}

export class Conversation {
  #socket;
  #plan;
  #record;
  #resumable;
  #session;
  #silent = false;

  /** Follows `plan` and notes in `record` what arrives; `resumable` maps handles to sessions. */
  constructor(socket, plan, record, resumable) {
    this.#socket = socket;
    this.#plan = plan;
    this.#record = record;
    this.#resumable = resumable;
    socket.on('message', (data) => this.#receive(JSON.parse(data)));
    socket.on('close', (code) => (record.closeCode = code));
    socket.on('error', () => socket.terminate());
  }

  #receive({ setup, realtimeInput }) {
    if (setup) return this.#begin(setup);
    if (realtimeInput.audio) return this.#listen(Buffer.from(realtimeInput.audio.data, 'base64'));
    const [signal] = Object.keys(realtimeInput);
    this.#record.signals.push(signal);
    if (signal !== 'activityStart') this.#endInput();
  }

  #begin(setup) {
    this.#record.setup = setup;
    if (this.#plan.mute) return;
    this.#session = this.#resumable.get(setup.sessionResumption.handle) ?? new Session();
    this.#say({ setupComplete: {} });
    if (this.#plan.resumable) {
      const newHandle = randomUUID();
      this.#resumable.set(newHandle, this.#session);
      this.#say({ sessionResumptionUpdate: { newHandle, resumable: true } });
    }
    this.#misbehaveWhenDue();
  }

  #listen(pcm) {
    this.#record.firstAudioAt ??= performance.now();
    this.#record.audioBytes += pcm.length;
    if (this.#plan.deaf) return;
    for (const word of this.#session.ear.hear(pcm)) {
      const { pending } = this.#session;
      this.#record.words.push(word);
      pending.push(word);
      this.#say({ serverContent: { interimInputTranscription: segment(pending) } });
      this.#misbehaveWhenDue();
      if (pending.length >= this.#plan.finalEvery) this.#commit();
    }
  }

  #endInput() {
    this.#record.endedAt = performance.now();
    const answer = () => {
      this.#say({ voiceActivity: { type: 'ACTIVITY_END' } });
      this.#commit({ turnComplete: true });
    };
    if (this.#plan.answerDelayMs) setTimeout(answer, this.#plan.answerDelayMs).unref();
    else answer();
  }

  #commit(content = {}) {
    if (this.#silent) return;
    const words = this.#session.pending.splice(0);
    this.#session.committed.push(...words);
    const isSmart = this.#record.setup.inputAudioTranscription.mode === 'SMART';
    const inputTranscription = segment(isSmart ? this.#session.committed : words);
    this.#say({ serverContent: { inputTranscription, ...content } });
  }

  #misbehaveWhenDue() {
    const { fault, afterWords = 0, message } = this.#plan;
    if (!fault || this.#record.words.length !== afterWords) return;
    const socket = this.#socket;
    const faults = {
      drop: () => socket.terminate(),
      close: () => socket.close(),
      stall: () => socket.pause(),
      error: () => this.#say({ error: { code: 500, message, status: 'INTERNAL' } }),
      goAway: () => this.#say({ goAway: { timeLeft: '5s' } }),
      oversized: () => socket.send('x'.repeat(OVERSIZED_BYTES)),
      brokenText: () => socket.send(Buffer.from([0xff, 0xfe]), { binary: false }),
      junk: () => ['{"error":', '[]', Buffer.from([0xff, 0xfe])].forEach((x) => socket.send(x)),
    };
    faults[fault]();
    this.#silent = fault !== 'junk' && fault !== 'brokenText';
  }

  #say(message) {
    if (!this.#silent) this.#socket.send(JSON.stringify(message), { binary: !!this.#plan.binary });
  }
}
