// The preview's key pool. A key passes its test unless its label says "invalid".

import { MODEL_ID } from '../defaults';
import { isUsable } from '../key-slots';
import type { ApiKeySlotView, KeyTestResult, RotationStrategy, UiKeyPool } from '../types';
import { describeKey } from './demo-data';
import type { PreviewStore } from './store';
import { delay } from './timers';

const TEST_MS = 420;
const REFUSAL = 'HTTP 403: API key not valid';

const UNTESTED = {
  health: 'untested',
  latencyEmaMs: null,
  cooldownRemainingSecs: 0,
  lastError: null,
} as const;

/** A test passes exactly when it measured a latency. */
function testResult(slot: number, latencyMs: number | null, message: string): KeyTestResult {
  const ok = latencyMs !== null;
  return {
    slot,
    ok,
    model: MODEL_ID,
    latencyMs,
    httpOk: ok,
    wsSetupOk: ok,
    failureKind: ok ? null : 'invalid_auth',
    message,
  };
}

const isCoolingDown = (slot: ApiKeySlotView) =>
  slot.health === 'cooldown' && slot.cooldownRemainingSecs > 0;

function afterOneSecond(slot: ApiKeySlotView): ApiKeySlotView {
  if (!isCoolingDown(slot)) return slot;
  const remaining = slot.cooldownRemainingSecs - 1;
  return {
    ...slot,
    health: remaining > 0 ? 'cooldown' : 'healthy',
    cooldownRemainingSecs: remaining,
  };
}

export class PreviewKeys {
  constructor(private readonly store: PreviewStore) {}

  pickActiveSlot(): number {
    const candidates = this.slots.filter((slot) => isUsable(slot) && slot.health !== 'invalid');
    return (candidates.find((slot) => slot.health === 'healthy') ?? candidates[0])?.slot ?? 1;
  }

  setApiKey(number: number, key: string, label: string | null, enabled: boolean | null): UiKeyPool {
    const trimmed = key.trim();
    return this.changeSlot(number, (slot) => ({
      label: label?.trim() || slot.label,
      enabled: enabled ?? slot.enabled,
      ...(trimmed && { ...describeKey(trimmed), ...UNTESTED }),
    }));
  }

  clearApiKey(number: number): UiKeyPool {
    return this.changeSlot(number, () => ({
      maskedKey: '',
      keyFormat: 'Empty',
      hasKey: false,
      ...UNTESTED,
    }));
  }

  async testApiKeySlot(number: number): Promise<KeyTestResult> {
    await delay(TEST_MS);
    const tested = this.slots.find(({ slot }) => slot === number);
    if (!tested?.hasKey) return testResult(number, null, 'API key is empty.');

    const lastTestedAt = new Date().toISOString();
    if (tested.label.toLowerCase().includes('invalid')) {
      this.changeSlot(number, ({ errorCount }) => ({
        health: 'invalid',
        errorCount: errorCount + 1,
        lastTestedAt,
        lastError: REFUSAL,
      }));
      return testResult(number, null, REFUSAL);
    }
    const latencyMs = 108 + 19 * number;
    this.changeSlot(number, () => ({
      ...UNTESTED,
      health: 'healthy',
      latencyEmaMs: latencyMs,
      lastTestedAt,
    }));
    return testResult(number, latencyMs, `Verified (${latencyMs} ms RTT)`);
  }

  async testAllApiKeys(): Promise<KeyTestResult[]> {
    const results = [];
    for (const { slot } of this.slots.filter(isUsable)) {
      results.push(await this.testApiKeySlot(slot));
    }
    return results;
  }

  setRotationStrategy(strategy: RotationStrategy): UiKeyPool {
    return this.changePool({ strategy });
  }

  /** To be called once a second. */
  tickCooldowns(): void {
    if (this.slots.some(isCoolingDown)) this.changePool({ slots: this.slots.map(afterOneSecond) });
  }

  private get slots(): ApiKeySlotView[] {
    return this.store.state.keyPool.slots;
  }

  private changeSlot(number: number, change: (slot: ApiKeySlotView) => Partial<ApiKeySlotView>) {
    return this.changePool({
      slots: this.slots.map((slot) => (slot.slot === number ? { ...slot, ...change(slot) } : slot)),
    });
  }

  private changePool(change: Partial<UiKeyPool>): UiKeyPool {
    const pool = { ...this.store.state.keyPool, ...change };
    this.store.persistAndEmit('keys', pool);
    return pool;
  }
}
