// The pages' only way to the core. Inside the desktop shell a call goes through the page bridge
// that the shell injects; in a plain browser the preview back end answers instead.
//
// Calls are not queued, so two in flight may finish in either order. A failed command rejects
// with the core's error text, a plain string.

import {
  isObject,
  normalizeAudioLevels,
  normalizeConfig,
  normalizeHudState,
  normalizeKeyPool,
  normalizeMicrophones,
  normalizeSnapshot,
} from './normalize';
import { readBundle, type PortableConfigInput } from './portable-config';
import { getPreviewBackend as preview } from './preview/backend';
import type {
  AppConfig,
  AppIconsMap,
  HitRect,
  HudSimulation,
  HydrogenStatus,
  KeyTestResult,
  MicrophoneInfo,
  OverlayGlint,
  PortableConfigBundle,
  UiAudioLevels,
  UiHudState,
  UiKeyPool,
  UiSnapshot,
  VaultEntry,
} from './types';
import { VaultReader } from './vault-reader';

type CallbackOptions = { asPieces?: boolean; heldWhileHidden?: boolean };

export interface PageBridge {
  invoke(command: string, args: object): Promise<unknown>;
  /**
   * The callback is given an event's payload; with `asPieces`, where the shell can, its JSON text
   * instead, in pieces as they come, each with whether more follow. With `heldWhileHidden` it is
   * given nothing while the page is hidden, and once it is shown the newest payload of those.
   */
  registerCallback(
    callback: (payload: unknown, more?: boolean) => void,
    options?: CallbackOptions,
  ): number;
  /** Answers with a listener id. */
  listen(event: string, callbackId: number): Promise<number>;
  /** Also forgets the callback. */
  unlisten(event: string, listenerId: number): Promise<void>;
}

declare global {
  interface Window {
    __MIREL_BRIDGE__?: PageBridge;
  }
}

export type Unsubscribe = () => void | Promise<void>;

export function isShell(): boolean {
  return typeof window !== 'undefined' && window.__MIREL_BRIDGE__ !== undefined;
}

const shell = () => window.__MIREL_BRIDGE__!;

const invoke = <T = unknown>(command: string, args: object = {}) =>
  shell().invoke(command, args) as Promise<T>;

/** The readers of the vault's events that are listening, which each list the core gives joins. */
const vaultReaders = new Set<VaultReader>();

/** Whether the core is to hold back this page's events while it is hidden. */
let heldWhileHidden = false;

async function listen(
  event: string,
  handle: (payload: unknown, more?: boolean) => void | Promise<void>,
  options?: { asPieces: boolean },
): Promise<Unsubscribe> {
  const dropped = (error: unknown) => console.error(`Dropped a ${event} event`, error);
  const callbackId = shell().registerCallback(
    (payload, more) => {
      try {
        // One malformed event must not break off the shell's delivery of the next.
        void Promise.resolve(handle(payload, more)).catch(dropped);
      } catch (error) {
        dropped(error);
      }
    },
    { ...options, heldWhileHidden },
  );
  const listenerId = await shell().listen(event, callbackId);
  return () => shell().unlisten(event, listenerId);
}

/** The browser's clipboard exists only in secure contexts. */
async function copyThroughPage(text: string): Promise<void> {
  await navigator.clipboard?.writeText(text);
}

export const BackendBridge = {
  /**
   * From now on, while the page is hidden, the core holds back the events that its listeners are
   * to get, and once it is shown sends the newest of each. For a page that waits hidden most of
   * the day and shows only the latest state, not for one that must draw the moment it is shown.
   */
  holdEventsWhileHidden(): void {
    heldWhileHidden = true;
  },

  async getSnapshot(): Promise<UiSnapshot> {
    if (!isShell()) return preview().getSnapshot();
    const snapshot = normalizeSnapshot(await invoke('get_app_snapshot'));
    for (const reader of vaultReaders) reader.startFrom(snapshot.vault);
    return snapshot;
  },

  // Dictation

  async startDictation(sourceText: string | null = null): Promise<void> {
    if (!isShell()) return preview().dictation.startDictation(sourceText);
    await invoke('start_dictation', { sourceText });
  },

  async stopDictation(): Promise<void> {
    if (!isShell()) return preview().dictation.stopDictation();
    await invoke('stop_dictation');
  },

  async cancelDictation(): Promise<void> {
    if (!isShell()) return preview().dictation.cancelDictation();
    await invoke('cancel_dictation');
  },

  async toggleDictation(): Promise<void> {
    if (!isShell()) return preview().dictation.toggleDictation();
    await invoke('toggle_dictation');
  },

  async simulateHudState(request: HudSimulation): Promise<void> {
    if (!isShell()) return preview().dictation.simulateHudState(request);
    await invoke('simulate_hud_state', {
      status: request.status,
      state: request.status,
      message: request.message ?? null,
      targetApp: request.targetApp ?? null,
      activeSlot: request.activeSlot ?? null,
      fromSlot: request.fromSlot ?? null,
      toSlot: request.toSlot ?? null,
      interimText: request.interimText ?? null,
      finalText: request.finalText ?? null,
      detectedLanguage: request.detectedLanguage ?? null,
      mode: request.mode ?? null,
    });
  },

  // Settings

  async saveConfig(config: AppConfig): Promise<AppConfig> {
    if (!isShell()) return preview().saveConfig(config);
    return (await invoke<AppConfig | null>('save_config', { config })) ?? config;
  },

  async exportPortableConfig(): Promise<PortableConfigBundle> {
    if (!isShell()) return preview().exportPortableConfig();
    const bundle = await invoke<string | PortableConfigBundle>('export_portable_config');
    return typeof bundle === 'string' ? JSON.parse(bundle) : bundle;
  },

  async importPortableConfig(input: PortableConfigInput): Promise<AppConfig> {
    if (!isShell()) return preview().importPortableConfig(input);
    const bundle = readBundle(input);
    const json = typeof input === 'string' ? input : JSON.stringify(input);
    return invoke<AppConfig>('import_portable_config', { bundleJson: json, json, bundle }).catch(
      () => BackendBridge.saveConfig(bundle.config),
    );
  },

  async getHydrogenStatus(): Promise<HydrogenStatus> {
    return isShell() ? invoke('get_hydrogen_status') : preview().learner.getHydrogenStatus();
  },

  // Keys

  /** Without a key, the slot keeps the one it has and only its label and switch change. */
  async setApiKey(
    slot: number,
    key: string | null = null,
    label: string | null = null,
    enabled: boolean | null = null,
  ): Promise<UiKeyPool> {
    if (!isShell()) return preview().keys.setApiKey(slot, key ?? '', label, enabled);
    const send = (key: string | null) => invoke('set_api_key', { slot, key, label, enabled });
    const trimmed = key?.trim();
    return normalizeKeyPool(await (trimmed ? send(trimmed) : send(null).catch(() => send(''))));
  },

  async clearApiKey(slot: number): Promise<UiKeyPool> {
    if (!isShell()) return preview().keys.clearApiKey(slot);
    return normalizeKeyPool(await invoke('clear_api_key', { slot }));
  },

  async testApiKeySlot(slot: number): Promise<KeyTestResult> {
    return isShell() ? invoke('test_api_key_slot', { slot }) : preview().keys.testApiKeySlot(slot);
  },

  async testAllApiKeys(): Promise<KeyTestResult[]> {
    return isShell() ? invoke('test_all_api_keys') : preview().keys.testAllApiKeys();
  },

  // Recordings

  async listVaultEntries(): Promise<VaultEntry[]> {
    return isShell() ? invoke('list_vault_entries') : preview().vault.listVaultEntries();
  },

  /** The WAV file as bare base64, never as a data URL. */
  async getVaultAudioBase64(id: string): Promise<string> {
    const audio = isShell()
      ? await invoke<string>('get_vault_audio_base64', { id })
      : preview().vault.getVaultAudioBase64(id);
    return audio.replace(/^data:[^,]*,/, '');
  },

  async retranscribeVaultEntry(id: string): Promise<VaultEntry> {
    if (!isShell()) return preview().vault.retranscribeVaultEntry(id);
    return invoke('retranscribe_vault_entry', { id });
  },

  async deleteVaultEntry(id: string): Promise<boolean> {
    return isShell() ? invoke('delete_vault_entry', { id }) : preview().vault.deleteVaultEntry(id);
  },

  /** Never fails: the icons are only decoration. */
  async getAppIconsMap(): Promise<AppIconsMap> {
    return isShell() ? invoke<AppIconsMap>('get_app_icons_map').catch(() => ({})) : {};
  },

  // The desktop

  async listMicrophones(): Promise<MicrophoneInfo[]> {
    if (!isShell()) return preview().getSnapshot().microphones;
    return normalizeMicrophones(await invoke('list_microphones'));
  },

  async copyToClipboard(text: string): Promise<void> {
    if (!isShell()) return copyThroughPage(text);
    try {
      await invoke('copy_to_clipboard', { text });
    } catch (error) {
      if (!navigator.clipboard) throw error;
      await copyThroughPage(text);
    }
  },

  async setOverlayHitRect(rect: HitRect): Promise<void> {
    if (isShell()) await invoke('set_overlay_hit_rect', rect);
  },

  /** Whether the window now draws the glint over the page, which can rest meanwhile. */
  async setOverlayGlint(glint: OverlayGlint | null): Promise<boolean> {
    return isShell() && (await invoke('set_overlay_glint', { glint })) === true;
  },

  async setHotkeysSuspended(suspended: boolean): Promise<void> {
    if (isShell()) await invoke('set_hotkeys_suspended', { suspended });
  },

  // Events. A listener called without a value got a malformed event and should fetch afresh.

  async onHud(listener: (hud: UiHudState) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('hud', listener);
    return listen('mirel://hud-state', (payload) => listener(normalizeHudState(payload)));
  },

  async onLevels(listener: (levels: UiAudioLevels) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('levels', listener);
    return listen('mirel://audio-levels', (payload) => listener(normalizeAudioLevels(payload)));
  },

  async onVault(listener: (vault?: VaultEntry[]) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('vault', listener);
    const reader = new VaultReader(listener);
    vaultReaders.add(reader);
    const unlisten = await listen(
      'mirel://vault-updated',
      (payload, more) => reader.take(payload, more === true),
      { asPieces: true },
    );
    return () => {
      vaultReaders.delete(reader);
      reader.close();
      unlisten();
    };
  },

  async onKeys(listener: (pool?: UiKeyPool) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('keys', listener);
    return listen('mirel://keys-updated', (payload) =>
      listener(payload ? normalizeKeyPool(payload) : undefined),
    );
  },

  async onConfig(listener: (config?: AppConfig) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('config', (config) => listener(normalizeConfig(config)));
    return listen('mirel://config-updated', (payload) =>
      listener(isObject(payload) ? normalizeConfig(payload.config ?? payload) : undefined),
    );
  },

  async onHydrogen(listener: (status: HydrogenStatus) => void): Promise<Unsubscribe> {
    if (!isShell()) return preview().on('hydrogen', listener);
    return listen('mirel://hydrogen-updated', (payload) => {
      if (payload) listener(payload as HydrogenStatus);
    });
  },
};
