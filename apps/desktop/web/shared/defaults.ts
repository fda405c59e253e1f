// What the pages show before the core has told them anything.

import type {
  AppConfig,
  PasteProfile,
  TranscriptionMode,
  UiAudioLevels,
  UiHudState,
} from './types';

export const MODEL_ID = 'gemini-transcribe-live-1';
export const LEVEL_BAR_COUNT = 24;

export const SILENCE: UiAudioLevels = { rms: 0, bars: Array<number>(LEVEL_BAR_COUNT).fill(0) };

function pasteProfile(
  id: string,
  appName: string,
  matchPatterns: string[],
  [prePasteDelayMs, restoreDelayMs]: [number, number],
  { useShiftPaste = false, shiftEnterNewlines = false } = {},
): PasteProfile {
  return {
    id,
    appName,
    matchPatterns,
    strategy: 'clipboard_paste',
    prePasteDelayMs,
    restoreDelayMs,
    useShiftPaste,
    shiftEnterNewlines,
  };
}

const CHAT = { shiftEnterNewlines: true };

// prettier-ignore
const TERMINAL_PATTERNS = [
  'windowsterminal', 'wt.exe', 'cmd.exe', 'powershell', 'pwsh', 'alacritty', 'kitty', 'wezterm',
  'gnome-terminal', 'konsole', 'iterm', 'terminal',
];

// prettier-ignore
const SAMPLE_VOCABULARY = [
  'Mirel', 'Gemini', 'WhatsApp', 'Instagram', 'Claude', 'Banglish', 'Dhaka', 'Dhanmondi', 'bKash',
  'Pathao', 'TypeScript', 'WebSocket', 'Kubernetes', 'PostgreSQL', 'API', 'frontend', 'deploy',
  'standup',
];

/**
 * The core's default settings, except that the vocabulary and the snippets are samples for the
 * browser preview. They must never be saved over a user's settings.
 */
export const UiDefaultConfig: AppConfig = {
  schemaVersion: 5,
  pushToTalkShortcut: 'Right Alt',
  toggleShortcut: 'Right Ctrl+Right Alt',
  microphoneDevice: null,
  transcriptionMode: 'SMART',
  vadMode: 'auto',
  languageCodes: [],
  customVocabulary: SAMPLE_VOCABULARY,
  snippets: [
    { trigger: 'my email', replacement: 'hello@example.com' },
    { trigger: 'meeting link', replacement: 'https://meet.example.com/daily' },
    { trigger: 'office address', replacement: 'House 12, Road 5, Dhanmondi, Dhaka 1205' },
    { trigger: 'sign off', replacement: 'Thanks, and talk soon!' },
  ],
  pasteProfiles: [
    pasteProfile('whatsapp', 'WhatsApp', ['whatsapp'], [60, 580], CHAT),
    pasteProfile('instagram', 'Instagram', ['instagram'], [45, 460], CHAT),
    pasteProfile('claude', 'Claude Desktop / Web', ['claude', 'anthropic'], [40, 420], CHAT),
    pasteProfile(
      'terminals',
      'Terminals (Windows Terminal / iTerm / GNOME)',
      TERMINAL_PATTERNS,
      [40, 420],
      { useShiftPaste: true },
    ),
    pasteProfile('vscode', 'VS Code / Editors', ['code.exe', 'code', 'cursor', 'zed'], [35, 380]),
  ],
  defaultPasteStrategy: 'auto_detect',
  restoreClipboard: true,
  launchAtStartup: true,
  showTrayNotifications: false,
  pillPosition: 'top_center',
  hudStyle: 'liquid_minimal',
  pillSize: 'compact',
  showInterimCaption: false,
  keepIdlePillDocked: true,
  soundEffectsEnabled: true,
  liveTypingMode: 'off',
  audioVaultRetentionDays: 30,
  theme: 'system',
  banglaPhoneticEnabled: true,
  hydrogenVocab: {
    enabled: false,
    intervalMinutes: 12,
    maxRequestsPerKeyPerDay: 20,
    maxVocabularySize: 1000,
  },
};

export function idleHudState(mode: TranscriptionMode = 'SMART'): UiHudState {
  return {
    status: 'idle',
    mode,
    activeSlot: 1,
    fromSlot: null,
    toSlot: null,
    interimText: '',
    finalText: '',
    detectedLanguage: null,
    targetApp: null,
    message: null,
    startedAtMs: null,
    elapsedMs: 0,
    sessionRecovered: false,
    isVoiceEdit: false,
  };
}
