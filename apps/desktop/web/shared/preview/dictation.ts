// A pretended dictation: timed status changes, sample text and a new recording at the end.

import { idleHudState } from '../defaults';
import type { HudSimulation, HudStatus, UiHudState } from '../types';
import {
  BENGALI_PHRASE,
  ENGLISH_PHRASE,
  previewRecording,
  voiceEditPhrase,
  type SamplePhrase,
} from './demo-data';
import type { PreviewKeys } from './keys';
import { LevelFeed } from './level-feed';
import type { PreviewStore } from './store';
import { after, every } from './timers';

const TARGET_APP = 'Mirel Live Studio';
const CONNECTING_MS = 380;
const INTERIM_INTERVAL_MS = 650;
const PROCESSING_MS = 520;
const SHORTEST_RECORDING_MS = 1200;

/** What a simulated status shows beyond the idle state. */
const SAMPLES: Record<HudStatus, (request: HudSimulation) => Partial<UiHudState>> = {
  idle: () => ({}),
  connecting: () => ({}),
  listening: ({ interimText, detectedLanguage }) => ({
    interimText: interimText ?? BENGALI_PHRASE.pieces.join(' '),
    detectedLanguage: detectedLanguage ?? BENGALI_PHRASE.language,
    startedAtMs: Date.now(),
  }),
  recovering: () => ({ fromSlot: 1, toSlot: 2, sessionRecovered: true, message: 'Reconnecting' }),
  processing: () => ({}),
  inserted: ({ finalText }) => ({
    finalText: finalText ?? BENGALI_PHRASE.finalText,
    targetApp: 'WhatsApp',
  }),
  copied_fallback: ({ finalText }) => ({
    finalText: finalText ?? 'Copied transcript safely to clipboard.',
    message: 'Copied',
  }),
  error: () => ({ message: 'All keys busy' }),
};

export class PreviewDictation {
  private readonly levels = new LevelFeed((levels) => this.store.persistAndEmit('levels', levels));
  /** Owns the timers and the microphone of whatever was last asked for. */
  private activity = new AbortController();
  private startCount = 0;
  /** The phrase that the next stop records. */
  private pendingFinal = BENGALI_PHRASE;

  constructor(
    private readonly store: PreviewStore,
    private readonly keys: PreviewKeys,
  ) {}

  async startDictation(sourceText: string | null): Promise<void> {
    const signal = this.withdraw();
    const editedText = this.mode === 'SMART' ? sourceText?.trim() : undefined;
    this.changeHud({
      ...idleHudState(this.mode),
      status: 'connecting',
      activeSlot: this.keys.pickActiveSlot(),
      targetApp: TARGET_APP,
      startedAtMs: Date.now(),
      isVoiceEdit: Boolean(editedText),
    });
    await this.levels.tryStartWebAudioMic(signal);

    const spoken = this.startCount++ % 2 === 0 ? BENGALI_PHRASE : ENGLISH_PHRASE;
    const phrase = editedText ? voiceEditPhrase(editedText) : spoken;
    after(CONNECTING_MS, signal, () => {
      // The other page may have ended the dictation meanwhile.
      if (this.hud.status === 'connecting') this.listen(phrase, signal);
    });
  }

  stopDictation(): void {
    const signal = this.withdraw();
    const slot = this.hud.activeSlot ?? this.keys.pickActiveSlot();
    const durationMs = Math.max(SHORTEST_RECORDING_MS, this.elapsedMs);
    this.changeHud({ status: 'processing', message: null });
    after(PROCESSING_MS, signal, () => this.finish(slot, durationMs));
  }

  cancelDictation(): void {
    this.withdraw();
    this.changeHud(idleHudState(this.mode));
  }

  async toggleDictation(): Promise<void> {
    const { status } = this.hud;
    if (status === 'listening' || status === 'connecting') this.stopDictation();
    else if (status === 'idle') await this.startDictation(null);
  }

  simulateHudState(request: HudSimulation): void {
    const signal = this.withdraw();
    const { status } = request;
    if (!Object.hasOwn(SAMPLES, status)) throw new Error(`Unknown HUD status '${status}'`);
    if (status === 'listening') this.levels.startSyntheticLevels(signal);

    const sample = { ...idleHudState(request.mode ?? this.mode), ...SAMPLES[status](request) };
    this.changeHud({
      ...sample,
      status,
      activeSlot: request.toSlot ?? request.activeSlot ?? 1,
      fromSlot: request.fromSlot ?? sample.fromSlot,
      toSlot: request.toSlot ?? sample.toSlot,
      targetApp: request.targetApp ?? sample.targetApp,
      message: request.message ?? sample.message,
    });
  }

  /** Ends every timer and level feed; what is started next belongs to the signal returned. */
  withdraw(): AbortSignal {
    this.activity.abort();
    this.activity = new AbortController();
    this.levels.emitSilence();
    return this.activity.signal;
  }

  private listen(phrase: SamplePhrase, signal: AbortSignal): void {
    this.pendingFinal = phrase;
    this.changeHud({ status: 'listening', message: null, startedAtMs: Date.now() });

    let piecesSpoken = 0;
    every(INTERIM_INTERVAL_MS, signal, () => {
      if (this.hud.status !== 'listening') return;
      this.changeHud({
        interimText: phrase.pieces.slice(0, ++piecesSpoken).join(' '),
        detectedLanguage: phrase.language,
        elapsedMs: this.elapsedMs,
      });
    });
  }

  private finish(apiKeySlot: number, durationMs: number): void {
    const { finalText, language } = this.pendingFinal;
    const heard = { detectedLanguage: language, targetApp: TARGET_APP };
    const recording = previewRecording(`preview-${Date.now()}`, {
      ...heard,
      durationMs,
      rmsDbfs: -17.6,
      transcript: finalText,
      mode: this.mode,
      apiKeySlot,
    });
    this.store.persistAndEmit('vault', [recording, ...this.store.state.vault]);
    this.changeHud({
      ...heard,
      status: 'inserted',
      interimText: '',
      finalText,
      message: null,
      elapsedMs: durationMs,
    });
  }

  private changeHud(change: Partial<UiHudState>): void {
    this.store.persistAndEmit('hud', { ...this.hud, ...change });
  }

  private get hud() {
    return this.store.state.hud;
  }

  private get mode() {
    return this.store.state.config.transcriptionMode;
  }

  private get elapsedMs() {
    return this.hud.startedAtMs === null ? 0 : Date.now() - this.hud.startedAtMs;
  }
}
