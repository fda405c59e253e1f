// Speech for tests: every word is one tone, followed by a pause.
import { readFileSync } from 'node:fs';

const TONES = JSON.parse(readFileSync(new URL('../speech/tones.json', import.meta.url), 'utf8'));

export const VOCABULARY = TONES.words;
export const WORD_MS = TONES.toneMs + TONES.pauseMs;

const SERVICE_RATE = 16000;
const FRAME_MS = 20;
const FRAME_BYTES = (2 * SERVICE_RATE * FRAME_MS) / 1000;
// A tone that lost a 100 ms chunk is too short to count, and one that gained one counts twice.
const FRAMES_PER_WORD = 7;
const FRAMES_PER_PAUSE = 3;
const NOISE_FLOOR = 1000;

/** The words of `text`, separated by blanks, as 16-bit little-endian PCM. */
export function synthesize(text, { sampleRate = SERVICE_RATE, channels = 1 } = {}) {
  const words = text.split(' ').filter(Boolean);
  const samplesIn = (ms) => Math.floor((sampleRate * ms) / 1000);
  const pcm = new Int16Array(words.length * samplesIn(WORD_MS) * channels);
  words.forEach((word, position) => {
    if (!VOCABULARY.includes(word)) throw new Error(`There is no tone for "${word}"`);
    const hertz = TONES.lowestHz + TONES.stepHz * VOCABULARY.indexOf(word);
    for (let i = 0; i < samplesIn(TONES.toneMs); i++) {
      const at = (position * samplesIn(WORD_MS) + i) * channels;
      const level = TONES.amplitude * Math.sin((2 * Math.PI * hertz * i) / sampleRate);
      pcm.fill(32767 * level, at, at + channels);
    }
  });
  return Buffer.from(pcm.buffer);
}

/** The word whose tone fills a frame, judged by the spacing of its rising edges. */
function wordIn(frame) {
  const edges = [];
  let wasLow = false;
  for (let i = 0; i < frame.length / 2; i++) {
    const sample = frame.readInt16LE(2 * i);
    if (wasLow && sample > NOISE_FLOOR) edges.push(i);
    if (Math.abs(sample) > NOISE_FLOOR) wasLow = sample < 0;
  }
  if (edges.length < 4) return undefined;
  const hertz = ((edges.length - 1) * SERVICE_RATE) / (edges.at(-1) - edges[0]);
  return VOCABULARY[Math.round((hertz - TONES.lowestHz) / TONES.stepHz)];
}

/** Hears words in a stream of 16 kHz mono PCM. A drop-out inside a tone does not split it. */
export class Ear {
  #rest = Buffer.alloc(0);
  #frames = new Map();
  #quietFrames = 0;
  #heardWord = false;

  /** The words that `pcm` completes. */
  hear(pcm) {
    const words = [];
    let audio = Buffer.concat([this.#rest, pcm]);
    for (; audio.length >= FRAME_BYTES; audio = audio.subarray(FRAME_BYTES)) {
      const word = wordIn(audio.subarray(0, FRAME_BYTES));
      if (!word) this.#countQuiet();
      else if (this.#completes(word)) words.push(word);
    }
    this.#rest = audio;
    return words;
  }

  #countQuiet() {
    if (++this.#quietFrames < FRAMES_PER_PAUSE || !this.#heardWord) return;
    this.#frames.clear();
    this.#heardWord = false;
  }

  #completes(word) {
    this.#quietFrames = 0;
    this.#frames.set(word, (this.#frames.get(word) ?? 0) + 1);
    if (this.#frames.get(word) < FRAMES_PER_WORD) return false;
    this.#frames.clear();
    this.#heardWord = true;
    return true;
  }
}
