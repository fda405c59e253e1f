// Audio levels for the preview's pill: from the browser's microphone, or else made up.

import { LEVEL_BAR_COUNT, SILENCE } from '../defaults';
import { clamp, mean, times } from '../numbers';
import type { UiAudioLevels } from '../types';
import { every, onAbort } from './timers';

const MICROPHONE_INTERVAL_MS = 32;
const SYNTHETIC_INTERVAL_MS = 33;
const SYNTHETIC_PHASE_STEP = 0.24;
const FULL_SCALE_BIN = 190;

function spectrumLevels(bins: Uint8Array): UiAudioLevels {
  const strengths = times(LEVEL_BAR_COUNT, (bar) => {
    const bin = bins[Math.floor((bar * bins.length) / LEVEL_BAR_COUNT)] ?? 0;
    return Math.min(1, bin / FULL_SCALE_BIN);
  });
  return { rms: mean(strengths), bars: strengths.map((v) => Math.max(0.06, Math.sqrt(v))) };
}

function syntheticLevels(phase: number): UiAudioLevels {
  const envelope = 0.45 + 0.45 * Math.max(0, Math.sin(0.55 * phase) + 0.4 * Math.cos(1.1 * phase));
  const bars = times(LEVEL_BAR_COUNT, (i) => {
    const weight = 1 - (0.52 * Math.abs(i - 11.5)) / 12;
    const ripple = 0.5 + 0.5 * Math.sin(1.4 * phase + 0.52 * i) * Math.cos(0.7 * phase - 0.28 * i);
    return clamp(envelope * weight * (0.35 + 0.65 * ripple), 0.08, 1);
  });
  return { rms: mean(bars), bars };
}

/** Each feed runs until its signal is aborted. */
export class LevelFeed {
  constructor(private readonly emit: (levels: UiAudioLevels) => void) {}

  /** Settles once levels flow, which may be after the browser has asked for permission. */
  async tryStartWebAudioMic(signal: AbortSignal): Promise<void> {
    try {
      const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
      onAbort(signal, () => stream.getTracks().forEach((track) => track.stop()));
      if (!signal.aborted) this.analyse(stream, signal);
    } catch {
      this.startSyntheticLevels(signal);
    }
  }

  startSyntheticLevels(signal: AbortSignal): void {
    let phase = 0;
    every(SYNTHETIC_INTERVAL_MS, signal, () => {
      phase += SYNTHETIC_PHASE_STEP;
      this.emit(syntheticLevels(phase));
    });
  }

  emitSilence(): void {
    this.emit(SILENCE);
  }

  private analyse(stream: MediaStream, signal: AbortSignal): void {
    const context = new AudioContext();
    onAbort(signal, () => void context.close());
    const analyser = new AnalyserNode(context, { fftSize: 64, smoothingTimeConstant: 0.72 });
    context.createMediaStreamSource(stream).connect(analyser);

    const bins = new Uint8Array(analyser.frequencyBinCount);
    every(MICROPHONE_INTERVAL_MS, signal, () => {
      analyser.getByteFrequencyData(bins);
      this.emit(spectrumLevels(bins));
    });
  }
}
