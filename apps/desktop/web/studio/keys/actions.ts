import { BackendBridge } from '../../shared/bridge';
import type { ApiKeySlotView, UiKeyPool } from '../../shared/types';
import { useBusy } from '../hooks';
import { reportingFailure, type OnToast } from '../Notice';

export interface KeyServices {
  onKeysChange: (pool: UiKeyPool) => void;
  /** Fetches the whole state from the core again. */
  onRefresh: () => Promise<void>;
  onToast: OnToast;
}

export const keyName = (slot: number) => `Key ${slot}`;

/** What can be done with a key, and which slot each action is busy with. */
export function useKeyActions({ onKeysChange, onRefresh, onToast }: KeyServices) {
  const [savingSlot, whileSaving] = useBusy<number>();
  const [testingSlot, whileTesting] = useBusy<number>();
  const [testingAll, whileTestingAll] = useBusy<true>();

  /** The test's outcome gets no notice, since the card shows it. */
  const saveAndTest = (slot: number, key: string) =>
    reportingFailure(onToast, `${keyName(slot)} failed`, () =>
      whileSaving(slot, async () => {
        onKeysChange(await BackendBridge.setApiKey(slot, key, keyName(slot), true));
        await whileTesting(slot, () => BackendBridge.testApiKeySlot(slot).then(onRefresh));
      }),
    );

  const setEnabled = ({ slot, label }: ApiKeySlotView, enabled: boolean) =>
    reportingFailure(onToast, `Could not toggle ${keyName(slot)}`, async () => {
      onKeysChange(await BackendBridge.setApiKey(slot, null, label, enabled));
    });

  const clear = (slot: number, onCleared: () => void) =>
    reportingFailure(onToast, 'Clear failed', async () => {
      onKeysChange(await BackendBridge.clearApiKey(slot));
      onCleared();
    });

  const test = (slot: number) =>
    reportingFailure(onToast, 'Test error', () =>
      whileTesting(slot, async () => {
        const { ok, message } = await BackendBridge.testApiKeySlot(slot);
        await onRefresh();
        if (!ok) onToast(`${keyName(slot)}: ${message}`, 'error');
      }),
    );

  const testAll = () =>
    reportingFailure(onToast, 'Test failed', () =>
      whileTestingAll(true, async () => {
        const results = await BackendBridge.testAllApiKeys();
        await onRefresh();
        if (!results.some(({ ok }) => ok)) onToast('No healthy keys responded', 'error');
      }),
    );

  return {
    saveAndTest,
    setEnabled,
    clear,
    test,
    testAll,
    savingSlot,
    testingSlot,
    testingAll: testingAll !== null,
  };
}

export type KeyActions = ReturnType<typeof useKeyActions>;
