// Turns payloads into the records the views read. Missing members take defaults and older
// spellings are understood; member types are trusted, since the core validates its own data.

import { idleHudState, MODEL_ID, UiDefaultConfig } from './defaults';
import { HudDesigns, type HudStyle } from './hud-designs';
import { averageLatencyMs } from './key-slots';
import { mean } from './numbers';
import type {
  AppConfig,
  MicrophoneInfo,
  TranscriptionMode,
  UiAudioLevels,
  UiHudState,
  UiKeyPool,
  UiSnapshot,
} from './types';

type Payload = Record<string, any>;

export const isObject = (value: unknown): value is Payload =>
  typeof value === 'object' && value !== null;

const membersOf = (value: unknown): Payload => (isObject(value) ? value : {});

const RENAMED_STYLES = new Map<unknown, HudStyle>([
  ['wispr_minimal', 'liquid_minimal'],
  ['aura_wave', 'aura_ribbon'],
  ['compact_bar', 'compact_pulse'],
]);

export function normalizeHudStyle(value: unknown): HudStyle {
  const design = HudDesigns.find(({ id }) => id === value);
  return design?.id ?? RENAMED_STYLES.get(value) ?? UiDefaultConfig.hudStyle;
}

/** Unknown members are kept, so that saving the result gives them back to the core. */
export function normalizeConfig(value: unknown): AppConfig {
  const raw = membersOf(value);
  return {
    ...UiDefaultConfig,
    ...raw,
    vadMode: raw.vadMode ?? UiDefaultConfig.vadMode,
    pillSize: raw.pillSize ?? UiDefaultConfig.pillSize,
    soundEffectsEnabled: raw.soundEffectsEnabled ?? UiDefaultConfig.soundEffectsEnabled,
    liveTypingMode: raw.liveTypingMode ?? UiDefaultConfig.liveTypingMode,
    hudStyle: normalizeHudStyle(raw.hudStyle),
    hydrogenVocab: { ...UiDefaultConfig.hydrogenVocab, ...raw.hydrogenVocab },
  };
}

export function normalizeHudState(raw: unknown, mode: TranscriptionMode = 'SMART'): UiHudState {
  if (!isObject(raw)) return idleHudState(mode);
  return {
    status: (raw.status ?? raw.state ?? raw.phase ?? 'idle').toLowerCase(),
    mode: raw.mode ?? mode,
    activeSlot: raw.activeSlot ?? raw.active_slot ?? raw.slot ?? null,
    fromSlot: raw.fromSlot ?? raw.from_slot ?? null,
    toSlot: raw.toSlot ?? raw.to_slot ?? null,
    interimText: String(raw.interimText ?? raw.interim_text ?? ''),
    finalText: String(raw.finalText ?? raw.final_text ?? ''),
    detectedLanguage: raw.detectedLanguage ?? raw.detected_language ?? null,
    targetApp: raw.targetApp ?? raw.target_app ?? null,
    message: raw.message ?? null,
    startedAtMs: raw.startedAtMs ?? raw.started_at_ms ?? null,
    elapsedMs: Number(raw.elapsedMs ?? raw.elapsed_ms ?? 0),
    sessionRecovered: Boolean(raw.sessionRecovered ?? raw.session_recovered),
    isVoiceEdit: Boolean(raw.isVoiceEdit ?? raw.is_voice_edit),
  };
}

export function normalizeKeyPool(value: unknown): UiKeyPool {
  if (Array.isArray(value)) return { strategy: 'priority', slots: value };
  const raw = membersOf(value);
  return {
    strategy: raw.strategy ?? 'priority',
    slots: raw.slots ?? raw.keys ?? [],
    configuredCount: raw.configuredCount,
    healthyCount: raw.healthyCount,
  };
}

function normalizeMicrophone(value: unknown, index: number): MicrophoneInfo {
  if (typeof value === 'string') return { id: value, name: value, isDefault: index === 0 };
  const raw = membersOf(value);
  const id = String(raw.id ?? raw.name ?? `mic-${index}`);
  return {
    id,
    name: String(raw.name ?? raw.label ?? id),
    isDefault: Boolean(raw.isDefault ?? raw.is_default),
  };
}

export function normalizeMicrophones(value: unknown): MicrophoneInfo[] {
  return Array.isArray(value) ? value.map(normalizeMicrophone) : [];
}

export function normalizeAudioLevels(value: unknown): UiAudioLevels {
  if (Array.isArray(value)) {
    const bars = value.map(Number);
    return { rms: mean(bars), bars };
  }
  const raw = membersOf(value);
  return {
    rms: Number(raw.rms ?? 0),
    bars: Array.isArray(raw.bars) ? raw.bars : [],
    rmsDbfs: raw.rmsDbfs,
  };
}

export function normalizeSnapshot(value: unknown): UiSnapshot {
  const raw = membersOf(value);
  const config = normalizeConfig(raw.config);
  const keyPool = normalizeKeyPool(raw.keyPool ?? raw.key_pool ?? raw.keys);
  // Worked out even when unused: a malformed slot list should fail here, not inside a view.
  const measuredRttMs = averageLatencyMs(keyPool.slots);
  return {
    config,
    keyPool,
    vault: raw.vault ?? raw.vaultEntries ?? raw.vault_entries ?? [],
    hud: normalizeHudState(raw.hud ?? raw.hudState ?? raw.hud_state, config.transcriptionMode),
    hydrogenStatus: raw.hydrogenStatus ?? raw.hydrogen_status,
    microphones: normalizeMicrophones(raw.microphones),
    trayActive: Boolean(raw.trayActive ?? raw.tray_active ?? true),
    modelId: String(raw.modelId ?? raw.model_id ?? MODEL_ID),
    avgRttMs: raw.avgRttMs ?? measuredRttMs,
  };
}
