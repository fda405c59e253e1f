// Everything the preview makes up: keys, recordings, microphones and what is "said".

import { emptySlot } from '../key-slots';
import type { ApiKeySlotView, MicrophoneInfo, VaultEntry } from '../types';

export const BENGALI = 'bn-BD';
export const ENGLISH = 'en-US';

const minutesAgo = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();

/** The members of a slot that stand in for its key; the key itself is never kept. */
export function describeKey(key: string) {
  const prefix = ['AQ.', 'AIza'].find((prefix) => key.startsWith(prefix));
  return {
    maskedKey: key.length <= 10 ? '••••••••' : `${key.slice(0, 6)}••••${key.slice(-4)}`,
    keyFormat: prefix ? `AI Studio (${prefix})` : 'Custom Key',
    hasKey: true,
  };
}

function demoSlot(
  slot: number,
  label: string,
  keyStart: string,
  record: Partial<ApiKeySlotView>,
): ApiKeySlotView {
  return {
    ...emptySlot(slot, label),
    ...describeKey(`${keyStart}-demo-000${slot}`),
    health: 'healthy',
    lastTestedAt: minutesAgo(14),
    ...record,
  };
}

export const demoSlots = (): ApiKeySlotView[] => [
  demoSlot(1, 'Primary Studio (Demo)', 'AQ.Ab8', {
    latencyEmaMs: 118,
    successCount: 42,
    lastUsedAt: minutesAgo(6),
  }),
  demoSlot(2, 'Backup Failover (Demo)', 'AIzaSy', {
    latencyEmaMs: 146,
    successCount: 19,
    errorCount: 1,
    lastUsedAt: minutesAgo(42),
  }),
  demoSlot(3, 'Overflow Slot (Demo)', 'AQ.Zk4', {
    health: 'cooldown',
    latencyEmaMs: 184,
    successCount: 7,
    errorCount: 2,
    cooldownRemainingSecs: 24,
    lastUsedAt: minutesAgo(95),
    lastError: 'Simulated 429 burst cooldown',
  }),
  emptySlot(4, 'Key #4'),
  emptySlot(5, 'Key #5'),
];

type Spoken = Pick<
  VaultEntry,
  'durationMs' | 'rmsDbfs' | 'transcript' | 'detectedLanguage' | 'targetApp'
>;

export function previewRecording(id: string, record: Spoken & Partial<VaultEntry>): VaultEntry {
  return {
    id,
    createdAt: new Date().toISOString(),
    wavFilename: `${id}.wav`,
    mode: 'SMART',
    insertionStatus: 'Inserted',
    apiKeySlot: 1,
    sessionRecovered: false,
    wordCount: record.transcript.split(/\s+/).filter(Boolean).length,
    ...record,
  };
}

export const demoRecordings = (): VaultEntry[] => [
  previewRecording('preview-rec-1', {
    createdAt: minutesAgo(7),
    durationMs: 4200,
    rmsDbfs: -18.4,
    transcript: 'আজ বিকেলের মিটিং শেষ হলে আমি তোমাকে নতুন ডিজাইনের ফাইলগুলো পাঠিয়ে দেব, কেমন?',
    detectedLanguage: BENGALI,
    targetApp: 'WhatsApp',
  }),
  previewRecording('preview-rec-2', {
    createdAt: minutesAgo(38),
    durationMs: 8600,
    rmsDbfs: -16.1,
    transcript:
      'Please change the streaming loop so that it reconnects with the next healthy key ' +
      'and resends any audio the service has not answered so far.',
    detectedLanguage: ENGLISH,
    targetApp: 'Claude Desktop / Web',
    apiKeySlot: 2,
    sessionRecovered: true,
  }),
  previewRecording('preview-rec-3', {
    createdAt: minutesAgo(110),
    durationMs: 3400,
    rmsDbfs: -21,
    transcript: 'ছবিগুলো দারুণ হয়েছে, পরের বার আমাকেও সঙ্গে নিয়ে যেও।',
    detectedLanguage: BENGALI,
    targetApp: 'Instagram',
    insertionStatus: 'Copied — Ctrl+V',
  }),
  previewRecording('preview-rec-4', {
    createdAt: minutesAgo(215),
    durationMs: 4900,
    rmsDbfs: -19.3,
    transcript: 'git log --oneline --graph --since yesterday',
    detectedLanguage: ENGLISH,
    mode: 'VERBATIM',
    targetApp: 'Terminals (Windows Terminal / iTerm / GNOME)',
  }),
];

export const DEMO_MICROPHONES: MicrophoneInfo[] = [
  { id: 'default', name: 'System Default Microphone', isDefault: true },
  { id: 'built-in-array', name: 'Studio Array Mic (Built-in)', isDefault: false },
  { id: 'usb-condenser', name: 'USB Studio Condenser (48kHz)', isDefault: false },
];

export interface SamplePhrase {
  language: string;
  /** Each interim text adds one of these to the one before. */
  pieces: string[];
  finalText: string;
}

export const BENGALI_PHRASE: SamplePhrase = {
  language: BENGALI,
  pieces: ['আগামীকাল সকালে', 'আমরা নতুন', 'প্রকল্পের কাজ', 'শুরু করব'],
  finalText: 'আগামীকাল সকালে আমরা নতুন প্রকল্পের কাজ শুরু করব।',
};

export const ENGLISH_PHRASE: SamplePhrase = {
  language: ENGLISH,
  pieces: ["Let's review", 'the release notes', 'together before', 'lunch tomorrow'],
  finalText: "Let's review the release notes together before lunch tomorrow.",
};

export const voiceEditPhrase = (sourceText: string): SamplePhrase => ({
  language: ENGLISH,
  pieces: ['Make this', 'a little shorter', 'and friendlier'],
  finalText: `${sourceText} — Updated by SMART voice editing.`,
});

export const LEARNER_TERMS = ['Webhook', 'Changelog', 'Latency', 'Roadmap'];
