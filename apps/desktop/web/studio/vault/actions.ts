import { BackendBridge } from '../../shared/bridge';
import type { VaultEntry } from '../../shared/types';
import type { OnVaultChange } from '../core-state';
import { useBusy, useCopy } from '../hooks';
import { reportingFailure, type OnToast } from '../Notice';
import { usePlayer } from './player';

/** What can be done with a recording, and which recording each action is busy with. */
export function useRecordingActions(onVaultChange: OnVaultChange, onToast: OnToast) {
  const player = usePlayer();
  const [copiedId, copy] = useCopy<string>();
  const [retranscribingId, whileRetranscribing] = useBusy<string>();
  const [deletingId, whileDeleting] = useBusy<string>();

  const play = (entry: VaultEntry) =>
    reportingFailure(onToast, 'Unable to play WAV audio', () => player.play(entry));

  const retranscribe = (id: string) =>
    reportingFailure(onToast, 'Re-transcribe failed', () =>
      whileRetranscribing(id, async () => {
        const updated = await BackendBridge.retranscribeVaultEntry(id);
        onVaultChange((vault) => vault.map((entry) => (entry.id === id ? updated : entry)));
      }),
    );

  const remove = (id: string) =>
    reportingFailure(onToast, 'Delete failed', () =>
      whileDeleting(id, async () => {
        player.stop(id);
        await BackendBridge.deleteVaultEntry(id);
        player.releaseAudio(id);
        onVaultChange((vault) => vault.filter((entry) => entry.id !== id));
      }),
    );

  return { player, play, copy, copiedId, retranscribe, retranscribingId, remove, deletingId };
}

export type RecordingActions = ReturnType<typeof useRecordingActions>;
