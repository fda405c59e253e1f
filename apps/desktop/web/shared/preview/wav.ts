// A soft hum that stands in for a recording's audio.

const SAMPLE_RATE_HZ = 16_000;
const SAMPLE_BYTES = 2;
const HEADER_BYTES = 44;
// Few enough to pass as the arguments of one call.
const BASE64_BLOCK_BYTES = 8192;

function writeHeader(file: DataView, dataBytes: number): void {
  const writeTag = (offset: number, tag: string) =>
    [...tag].forEach((letter, i) => file.setUint8(offset + i, letter.charCodeAt(0)));

  writeTag(0, 'RIFF');
  file.setUint32(4, HEADER_BYTES - 8 + dataBytes, true);
  writeTag(8, 'WAVEfmt ');
  file.setUint32(16, 16, true); // size of the format chunk
  file.setUint16(20, 1, true); // PCM
  file.setUint16(22, 1, true); // mono
  file.setUint32(24, SAMPLE_RATE_HZ, true);
  file.setUint32(28, SAMPLE_RATE_HZ * SAMPLE_BYTES, true);
  file.setUint16(32, SAMPLE_BYTES, true);
  file.setUint16(34, SAMPLE_BYTES * 8, true);
  writeTag(36, 'data');
  file.setUint32(40, dataBytes, true);
}

const seedOf = (id: string) =>
  id.split('').reduce((seed, unit) => (31 * seed + unit.charCodeAt(0)) % 997, 0);

/** A tone and its fifth, swelling like speech and faded at both ends. Times are in seconds. */
function hum(time: number, duration: number, seed: number): number {
  const angle = 2 * Math.PI * (185 + (seed % 70)) * time;
  const swell = Math.max(0, 0.65 * Math.sin(7.5 * time + seed) + 0.35);
  const fade = Math.min(1, time / 0.06) * Math.min(1, (duration - time) / 0.08);
  return 0.16 * swell * fade * (0.65 * Math.sin(angle) + 0.35 * Math.sin(1.498 * angle));
}

function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += BASE64_BLOCK_BYTES) {
    binary += String.fromCharCode(...bytes.subarray(start, start + BASE64_BLOCK_BYTES));
  }
  return btoa(binary);
}

/** A WAV file in base64. The id sets the pitch, so each recording has a sound of its own. */
export function synthesizePreviewWav(durationMs: number, id: string): string {
  const sampleCount = Math.floor((SAMPLE_RATE_HZ * durationMs) / 1000);
  const file = new DataView(new ArrayBuffer(HEADER_BYTES + sampleCount * SAMPLE_BYTES));
  writeHeader(file, sampleCount * SAMPLE_BYTES);

  const seed = seedOf(id);
  for (let i = 0; i < sampleCount; i++) {
    const sample = hum(i / SAMPLE_RATE_HZ, durationMs / 1000, seed);
    file.setInt16(HEADER_BYTES + i * SAMPLE_BYTES, Math.round(sample * 32767), true);
  }
  return toBase64(new Uint8Array(file.buffer));
}
