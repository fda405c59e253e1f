import { emptySlot } from '@web/shared/key-slots';
import type { ApiKeySlotView, VaultEntry } from '@web/shared/types';

/** A slot that holds a healthy key, unless `members` say otherwise. */
export const keySlot = (slot: number, members: Partial<ApiKeySlotView> = {}): ApiKeySlotView => ({
  ...emptySlot(slot, `Label ${slot}`),
  hasKey: true,
  maskedKey: `secret••••000${slot}`,
  health: 'healthy',
  ...members,
});

export const recording = (id: string, members: Partial<VaultEntry> = {}): VaultEntry => ({
  id,
  createdAt: '2026-01-15T10:00:00Z',
  wavFilename: `${id}.wav`,
  durationMs: 3000,
  rmsDbfs: -20,
  transcript: `Transcript ${id}`,
  detectedLanguage: 'en-US',
  mode: 'SMART',
  targetApp: null,
  targetAppIcon: null,
  insertionStatus: 'Inserted',
  apiKeySlot: 1,
  sessionRecovered: false,
  wordCount: 2,
  ...members,
});
