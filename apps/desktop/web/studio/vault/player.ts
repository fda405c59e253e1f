import { useLayoutEffect, useReducer, useState } from 'preact/hooks';
import { BackendBridge } from '../../shared/bridge';
import { clamp } from '../../shared/numbers';
import type { VaultEntry } from '../../shared/types';

export interface Playback {
  state: 'stopped' | 'loading' | 'playing';
  positionMs: number;
  totalMs: number;
}

/** A recording that is being loaded or played. */
interface Turn {
  entry: VaultEntry;
  audio: HTMLAudioElement;
  started: boolean;
}

function wavUrl(base64: string): string {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < bytes.length; i++) bytes[i] = binary.charCodeAt(i);
  return URL.createObjectURL(new Blob([bytes], { type: 'audio/wav' }));
}

const lengthMs = ({ audio, entry }: Turn) =>
  Number.isFinite(audio.duration) ? Math.round(audio.duration * 1000) : entry.durationMs;

/** Plays one recording at a time, and keeps each one's audio once it has been fetched. */
export class Player {
  private turn: Turn | null = null;
  private readonly urls = new Map<string, string>();
  private readonly progress = new Map<string, Omit<Playback, 'state'>>();

  constructor(private readonly onChange: () => void) {}

  playbackOf({ id, durationMs }: VaultEntry): Playback {
    const progress = this.progress.get(id) ?? { positionMs: 0, totalMs: durationMs };
    if (this.turn?.entry.id !== id) return { ...progress, state: 'stopped' };
    return { ...progress, state: this.turn.started ? 'playing' : 'loading' };
  }

  /** Always from the beginning. Whatever was playing or loading gives way. */
  async play(entry: VaultEntry): Promise<void> {
    const turn = { entry, audio: new Audio(), started: false };
    this.progress.delete(entry.id);
    this.handOver(turn);
    try {
      await this.start(turn);
    } catch (error) {
      // Being interrupted by the next recording is no failure.
      if (this.turn !== turn) return;
      this.handOver(null);
      throw error;
    }
  }

  stop(id: string): void {
    if (this.turn?.entry.id === id) this.handOver(null);
  }

  /** Has no effect unless that recording is playing. */
  seek(id: string, fraction: number): void {
    const { turn } = this;
    if (turn?.entry.id !== id || !turn.started) return;
    turn.audio.currentTime = (clamp(fraction, 0, 1) * lengthMs(turn)) / 1000;
  }

  releaseAudio(id: string): void {
    const url = this.urls.get(id);
    if (url) URL.revokeObjectURL(url);
    this.urls.delete(id);
  }

  dispose(): void {
    this.handOver(null);
    for (const id of this.urls.keys()) this.releaseAudio(id);
  }

  private async start(turn: Turn): Promise<void> {
    const { audio, entry } = turn;
    if (!this.urls.has(entry.id)) {
      const base64 = await BackendBridge.getVaultAudioBase64(entry.id);
      if (this.turn !== turn) return;
      this.urls.set(entry.id, wavUrl(base64));
    }
    audio.src = this.urls.get(entry.id)!;
    audio.ontimeupdate = () => {
      const positionMs = Math.round(audio.currentTime * 1000);
      this.progress.set(entry.id, { positionMs, totalMs: lengthMs(turn) });
      this.onChange();
    };
    audio.onended = () => {
      this.progress.delete(entry.id);
      this.stop(entry.id);
    };
    await audio.play();
    turn.started = true;
    this.onChange();
  }

  private handOver(next: Turn | null): void {
    if (this.turn) {
      const { audio } = this.turn;
      audio.ontimeupdate = audio.onended = null;
      audio.pause();
    }
    this.turn = next;
    this.onChange();
  }
}

/** A player that redraws the calling component as it goes and falls silent with it. */
export function usePlayer(): Player {
  const [, redraw] = useReducer<number, void>((count) => count + 1, 0);
  const [player] = useState(() => new Player(redraw));
  useLayoutEffect(() => () => player.dispose(), []);
  return player;
}
