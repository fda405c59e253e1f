// A vault that a heavy user has filled, written before the program starts.
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';

/** Writes `count` recordings, a minute apart, the newest first. */
export async function fillVault(vendaro, count) {
  const entries = Array.from({ length: count }, (_, index) => ({
    id: `recording-${index}`,
    createdAt: new Date(Date.now() - index * 60_000).toISOString(),
    wavFilename: `recording-${index}.wav`,
    durationMs: 6400,
    rmsDbfs: -23.4,
    transcript: `Could you send me the notes from call number ${index}? আমি বিকেলে দেখে নেব।`,
    mode: 'SMART',
    targetApp: 'notes — Notes',
    insertionStatus: 'Inserted',
    sessionRecovered: false,
    wordCount: 14,
  }));
  await mkdir(join(vendaro.dataFolder, 'vault'));
  await vendaro.writeJson('vault/vault.json', { entries });
}
