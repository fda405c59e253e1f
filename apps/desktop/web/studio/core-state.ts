import { useState } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import { idleHudState, UiDefaultConfig } from '../shared/defaults';
import { ignoreFailure } from '../shared/errors';
import { useCoreConnection } from '../shared/hooks';
import { averageLatencyMs } from '../shared/key-slots';
import type { AppConfig, UiSnapshot, VaultEntry } from '../shared/types';
import { reportingFailure, type OnToast } from './Notice';
import { SettingsSync } from './settings-sync';
import { reuseUnchanged } from './vault/reuse';

type CoreState = Omit<UiSnapshot, 'trayActive' | 'modelId'>;

/** What a part of the studio needs to show settings and change them. */
export interface ConfigProps {
  config: AppConfig;
  /** Shows the whole next record at once and saves it. A failure becomes a notice. */
  onUpdateConfig: (next: AppConfig) => Promise<void>;
}

/**
 * Takes a change, not a finished list: by the time a command answers, recordings may have come
 * and gone, and the view that asked may have been left.
 */
export type OnVaultChange = (change: (vault: VaultEntry[]) => VaultEntry[]) => void;

// A core that never answers must not leave the window blank for good. The answer may still come,
// and is applied then.
const SNAPSHOT_PATIENCE_MS = 5000;

function withinPatience(waiting: Promise<void>): Promise<void> {
  let timer = 0;
  const givingUp = new Promise<never>((_, reject) => {
    const reason = `the core has not answered in ${SNAPSHOT_PATIENCE_MS / 1000} s`;
    timer = window.setTimeout(() => reject(reason), SNAPSHOT_PATIENCE_MS);
  });
  return Promise.race([waiting, givingUp]).finally(() => clearTimeout(timer));
}

const BEFORE_SNAPSHOT: CoreState = {
  config: UiDefaultConfig,
  keyPool: { strategy: 'priority', slots: [] },
  vault: [],
  hud: idleHudState(),
  microphones: [],
  avgRttMs: null,
};

/** The studio's copy of the core's state: loaded once, then kept current by events. */
export function useCoreState(onToast: OnToast) {
  const [state, setState] = useState(BEFORE_SNAPSHOT);
  const replace = ({ vault, ...members }: Partial<CoreState>) =>
    setState((held) => ({
      ...held,
      ...members,
      ...(vault && { vault: reuseUnchanged(held.vault, vault) }),
    }));

  const [settings] = useState(
    () =>
      new SettingsSync({
        save: BackendBridge.saveConfig,
        show: (config) => replace({ config }),
        onSaveFailed: (reason) => onToast(`Could not save config: ${reason}`, 'error'),
      }),
  );

  async function refresh(): Promise<void> {
    const fetching = BackendBridge.getSnapshot();
    void settings.receiveFetched(fetching.then(({ config }) => config));
    const { keyPool, vault, hud, microphones, avgRttMs, hydrogenStatus } = await fetching;
    replace({ keyPool, vault, hud, microphones, avgRttMs });
    if (hydrogenStatus) replace({ hydrogenStatus });
    else ignoreFailure(refreshLearnerStatus());
  }

  async function refreshLearnerStatus(): Promise<void> {
    replace({ hydrogenStatus: await BackendBridge.getHydrogenStatus() });
  }

  async function refreshVault(): Promise<void> {
    replace({ vault: await BackendBridge.listVaultEntries() });
  }

  // Without the core's settings no edit may be saved, so a failed fetch must not be the last word:
  // the next edit or event from the core asks again, one request at a time.
  const [refetch] = useState({ running: false });
  function fetchAgainIfFailed(): void {
    if (!settings.fetchFailed || refetch.running) return;
    refetch.running = true;
    ignoreFailure(refresh().finally(() => (refetch.running = false)));
  }
  const fromCore =
    <T>(listener: (payload: T) => void) =>
    (payload: T) => {
      listener(payload);
      fetchAgainIfFailed();
    };

  // True once the first fetch has ended or been given up, with or without the state.
  const [loaded, setLoaded] = useState(false);
  const load = () =>
    reportingFailure(onToast, 'Failed to load Studio state', () =>
      withinPatience(refresh()),
    ).finally(() => setLoaded(true));

  useCoreConnection(load, [
    () => BackendBridge.onHud(fromCore((hud) => replace({ hud }))),
    () =>
      BackendBridge.onVault(
        fromCore((vault) => {
          // Made already of the entries of the list before that did not change.
          if (vault) setState((held) => ({ ...held, vault }));
          else ignoreFailure(refreshVault());
        }),
      ),
    () =>
      BackendBridge.onKeys(
        fromCore((keyPool) => {
          if (keyPool) replace({ keyPool, avgRttMs: averageLatencyMs(keyPool.slots) });
          else ignoreFailure(refresh());
        }),
      ),
    () => BackendBridge.onConfig(fromCore((config) => config && settings.receiveEvent(config))),
    () => BackendBridge.onHydrogen(fromCore((hydrogenStatus) => replace({ hydrogenStatus }))),
  ]);

  const onUpdateConfig = (next: AppConfig) => {
    fetchAgainIfFailed();
    return settings.edit(next);
  };
  const onVaultChange: OnVaultChange = (change) =>
    setState((held) => ({ ...held, vault: change(held.vault) }));
  return { state, loaded, replace, refresh, onUpdateConfig, onVaultChange };
}
