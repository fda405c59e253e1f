import { clamp } from '../numbers';
import type { VaultEntry } from '../types';
import type { PreviewKeys } from './keys';
import type { PreviewStore } from './store';
import { delay } from './timers';
import { synthesizePreviewWav } from './wav';

const RETRANSCRIBE_MS = 650;
const AUDIO_MS = { shortest: 1200, longest: 9000, unknown: 2400 };

/** The preview's recordings, with made-up audio. */
export class PreviewVault {
  private readonly wavCache = new Map<string, string>();

  constructor(
    private readonly store: PreviewStore,
    private readonly keys: PreviewKeys,
  ) {}

  listVaultEntries(): VaultEntry[] {
    return this.store.state.vault;
  }

  getVaultAudioBase64(id: string): string {
    const recordedMs = this.find(id)?.durationMs ?? AUDIO_MS.unknown;
    const wav =
      this.wavCache.get(id) ??
      synthesizePreviewWav(clamp(recordedMs, AUDIO_MS.shortest, AUDIO_MS.longest), id);
    this.wavCache.set(id, wav);
    return wav;
  }

  async retranscribeVaultEntry(id: string): Promise<VaultEntry> {
    await delay(RETRANSCRIBE_MS);
    const found = this.find(id);
    if (!found) throw new Error(`Vault entry ${id} not found`);

    const updated = { ...found, apiKeySlot: this.keys.pickActiveSlot(), sessionRecovered: true };
    const entries = this.listVaultEntries().map((entry) => (entry === found ? updated : entry));
    this.store.persistAndEmit('vault', entries);
    return updated;
  }

  deleteVaultEntry(id: string): boolean {
    const existed = this.find(id) !== undefined;
    const remaining = this.listVaultEntries().filter((entry) => entry.id !== id);
    this.wavCache.delete(id);
    this.store.persistAndEmit('vault', remaining);
    return existed;
  }

  private find(id: string): VaultEntry | undefined {
    return this.listVaultEntries().find((entry) => entry.id === id);
  }
}
