// Stands in for the core when a page is opened in a plain browser, so that the pages can be
// designed without the desktop program. It touches no network and no file.

import { MODEL_ID, UiDefaultConfig } from '../defaults';
import { averageLatencyMs } from '../key-slots';
import { bundleOf, readBundle, type PortableConfigInput } from '../portable-config';
import type { AppConfig, PortableConfigBundle, UiSnapshot } from '../types';
import { DEMO_MICROPHONES } from './demo-data';
import { PreviewDictation } from './dictation';
import { PreviewKeys } from './keys';
import { PreviewLearner } from './learner';
import { PreviewStore, type EventKind, type Listener } from './store';
import { PreviewVault } from './vault';

export class PreviewBackend {
  private readonly store = new PreviewStore();

  readonly keys = new PreviewKeys(this.store);
  readonly vault = new PreviewVault(this.store, this.keys);
  readonly dictation = new PreviewDictation(this.store, this.keys);
  readonly learner = new PreviewLearner(this.store);

  private readonly cooldownTicker = setInterval(() => this.keys.tickCooldowns(), 1000);

  getSnapshot(): UiSnapshot {
    const { state } = this.store;
    return {
      ...state,
      hydrogenStatus: this.learner.getHydrogenStatus(),
      microphones: DEMO_MICROPHONES,
      trayActive: true,
      modelId: MODEL_ID,
      avgRttMs: averageLatencyMs(state.keyPool.slots),
    };
  }

  saveConfig(config: AppConfig): AppConfig {
    const stored = { ...config };
    this.store.persistAndEmit('config', stored);
    return stored;
  }

  exportPortableConfig(): PortableConfigBundle {
    return bundleOf(this.store.state.config);
  }

  importPortableConfig(input: PortableConfigInput): AppConfig {
    return this.saveConfig({ ...UiDefaultConfig, ...readBundle(input).config });
  }

  on<Kind extends EventKind>(kind: Kind, listener: Listener<Kind>): () => void {
    return this.store.on(kind, listener);
  }

  dispose(): void {
    clearInterval(this.cooldownTicker);
    this.dictation.withdraw();
    this.store.close();
  }
}

let instance: PreviewBackend | undefined;

/** Made on first use, so inside the shell none of it ever runs. */
export function getPreviewBackend(): PreviewBackend {
  return (instance ??= new PreviewBackend());
}
