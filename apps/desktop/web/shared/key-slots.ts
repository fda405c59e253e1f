import { mean } from './numbers';
import type { ApiKeySlotView } from './types';

export const KEY_SLOT_COUNT = 5;

export const isUsable = (slot: ApiKeySlotView) => slot.hasKey && slot.enabled;

export const isHealthy = (slot: ApiKeySlotView) => isUsable(slot) && slot.health === 'healthy';

/** Over the healthy keys that have been measured; null when there is none. */
export function averageLatencyMs(slots: ApiKeySlotView[]): number | null {
  const latencies = slots.filter(isHealthy).flatMap((slot) => slot.latencyEmaMs ?? []);
  return latencies.length > 0 ? Math.round(mean(latencies)) : null;
}

export function emptySlot(slot: number, label: string): ApiKeySlotView {
  return {
    slot,
    label,
    maskedKey: '',
    keyFormat: 'Empty',
    hasKey: false,
    enabled: true,
    health: 'untested',
    latencyEmaMs: null,
    successCount: 0,
    errorCount: 0,
    cooldownRemainingSecs: 0,
    lastUsedAt: null,
    lastTestedAt: null,
    lastError: null,
  };
}
