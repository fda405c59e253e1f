// The records that travel between the core and the pages. Those named Ui… are the pages' own
// reading of a payload (see normalize.ts); the others are exactly what the core writes.

import type { HudStyle } from './hud-designs';

export type TranscriptionMode = 'SMART' | 'VERBATIM';
export type VadMode = 'manual' | 'auto';
export type PasteStrategy = 'auto_detect' | 'clipboard_paste' | 'direct_unicode';
export type PillPosition = 'bottom_center' | 'top_center' | 'bottom_right';
export type PillSize = 'micro' | 'compact' | 'standard';
export type LiveTypingMode = 'off' | 'live_smart' | 'live_direct';
export type AppTheme = 'system' | 'light' | 'dark';

export interface TextSnippet {
  trigger: string;
  replacement: string;
}

export interface PasteProfile {
  id: string;
  appName: string;
  matchPatterns: string[];
  strategy: PasteStrategy;
  prePasteDelayMs: number;
  restoreDelayMs: number;
  useShiftPaste: boolean;
  shiftEnterNewlines: boolean;
}

export interface HydrogenVocabConfig {
  enabled: boolean;
  intervalMinutes: number;
  maxRequestsPerKeyPerDay: number;
  maxVocabularySize: number;
}

export interface AppConfig {
  schemaVersion: number;
  pushToTalkShortcut: string;
  toggleShortcut: string;
  /** Null stands for the system's default device. */
  microphoneDevice: string | null;
  transcriptionMode: TranscriptionMode;
  vadMode: VadMode;
  languageCodes: string[];
  customVocabulary: string[];
  snippets: TextSnippet[];
  pasteProfiles: PasteProfile[];
  defaultPasteStrategy: PasteStrategy;
  restoreClipboard: boolean;
  launchAtStartup: boolean;
  showTrayNotifications: boolean;
  pillPosition: PillPosition;
  hudStyle: HudStyle;
  pillSize: PillSize;
  showInterimCaption: boolean;
  keepIdlePillDocked: boolean;
  soundEffectsEnabled: boolean;
  liveTypingMode: LiveTypingMode;
  /** Zero keeps recordings for ever. */
  audioVaultRetentionDays: number;
  theme: AppTheme;
  banglaPhoneticEnabled: boolean;
  hydrogenVocab: HydrogenVocabConfig;
}

export interface PortableConfigBundle {
  exportedAt: string;
  config: AppConfig;
}

export type RotationStrategy = 'priority' | 'round_robin' | 'healthiest';
export type KeyHealth = 'untested' | 'healthy' | 'cooldown' | 'invalid';
export type KeyFailureKind = 'rate_limited' | 'transient' | 'invalid_auth';

export interface ApiKeySlotView {
  slot: number;
  label: string;
  maskedKey: string;
  keyFormat: string;
  hasKey: boolean;
  enabled: boolean;
  health: KeyHealth;
  latencyEmaMs: number | null;
  successCount: number;
  errorCount: number;
  cooldownRemainingSecs: number;
  lastUsedAt: string | null;
  lastTestedAt: string | null;
  lastError: string | null;
}

export interface UiKeyPool {
  strategy: RotationStrategy;
  slots: ApiKeySlotView[];
  configuredCount?: number;
  healthyCount?: number;
}

export interface KeyTestResult {
  slot: number | null;
  ok: boolean;
  model: string;
  latencyMs: number | null;
  httpOk: boolean;
  wsSetupOk: boolean;
  failureKind: KeyFailureKind | null;
  message: string;
}

export type HudStatus =
  | 'idle'
  | 'connecting'
  | 'listening'
  | 'recovering'
  | 'processing'
  | 'inserted'
  | 'copied_fallback'
  | 'error';

export interface UiHudState {
  status: HudStatus;
  mode: TranscriptionMode;
  activeSlot: number | null;
  fromSlot: number | null;
  toSlot: number | null;
  interimText: string;
  finalText: string;
  detectedLanguage: string | null;
  targetApp: string | null;
  message: string | null;
  startedAtMs: number | null;
  elapsedMs: number;
  sessionRecovered: boolean;
  isVoiceEdit: boolean;
}

/** A status to demonstrate; whatever is left out is filled with sample values. */
export type HudSimulation = { status: HudStatus } & Partial<
  Omit<UiHudState, 'startedAtMs' | 'elapsedMs' | 'sessionRecovered' | 'isVoiceEdit'>
>;

/** Meter levels, each from 0 to 1. */
export interface UiAudioLevels {
  rms: number;
  bars: number[];
  rmsDbfs?: number;
}

export interface MicrophoneInfo {
  id: string;
  name: string;
  isDefault: boolean;
}

/** In CSS pixels from the window's top-left corner. */
export interface HitRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Every channel, alpha too, from 0 to 1. */
export interface Rgba {
  red: number;
  green: number;
  blue: number;
  alpha: number;
}

export interface GlintLook {
  opacity: number;
  /** Across, about the bar's centre. */
  stretch: number;
  seconds: number;
}

/** The idle pill's glint as the window draws it: a bar with round ends, its colours spread evenly. */
export interface OverlayGlint {
  /** Unstretched, in the window. */
  box: HitRect;
  colours: Rgba[];
  /** Gone through in a loop. */
  looks: GlintLook[];
  /** How far into the loop to begin. */
  startSeconds: number;
}

export interface VaultEntry {
  id: string;
  createdAt: string;
  wavFilename: string;
  durationMs: number;
  rmsDbfs: number | null;
  transcript: string;
  detectedLanguage: string | null;
  mode: TranscriptionMode;
  targetApp: string | null;
  targetAppIcon?: string | null;
  insertionStatus: string;
  apiKeySlot: number | null;
  sessionRecovered: boolean;
  wordCount: number;
}

/** Icon key to PNG data URL. */
export type AppIconsMap = Record<string, string>;

export interface HydrogenStatus {
  enabled: boolean;
  intervalMinutes: number;
  maxRequestsPerKeyPerDay: number;
  vocabCount: number;
  vocabLimit: number;
  dailyRequestsUsed: number;
  dailyRequestsCapacity: number;
  activeSlot: number | null;
  lastRunAt: string | null;
  lastSyncedAt: string | null;
  lastAddedTerms: string[];
  totalTermsLearned: number;
  lastError: string | null;
}

export interface HydrogenSyncResult {
  addedTerms: string[];
  usedSlot: number | null;
  skippedReason: string | null;
  vocabTotal: number;
}

export interface UiSnapshot {
  config: AppConfig;
  keyPool: UiKeyPool;
  vault: VaultEntry[];
  hud: UiHudState;
  hydrogenStatus?: HydrogenStatus;
  microphones: MicrophoneInfo[];
  trayActive: boolean;
  modelId: string;
  avgRttMs: number | null;
}
