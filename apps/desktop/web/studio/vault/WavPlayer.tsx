import { Pause, Play, RefreshCw } from 'lucide-preact';
import { formatPlaybackTime } from './format';
import type { Playback } from './player';

function ButtonIcon({ state }: Pick<Playback, 'state'>) {
  if (state === 'loading') return <RefreshCw size={12} class="spin" />;
  if (state === 'playing') return <Pause size={12} fill="currentColor" />;
  return <Play size={12} fill="currentColor" class="wav-play-icon" />;
}

interface WavPlayerProps {
  durationMs: number;
  playback: Playback;
  onPlay: () => void;
  onPause: () => void;
  onSeek: (fraction: number) => void;
}

export function WavPlayer({ durationMs, playback, onPlay, onPause, onSeek }: WavPlayerProps) {
  const { state, positionMs, totalMs } = playback;
  const playing = state === 'playing';
  const percent = Math.min(100, Math.round((positionMs / Math.max(1, totalMs)) * 100));
  return (
    <div class="wav-player">
      <button
        type="button"
        class="wav-play-btn"
        aria-label={playing ? 'Pause' : 'Play'}
        disabled={state === 'loading'}
        onClick={playing ? onPause : onPlay}
      >
        <ButtonIcon state={state} />
      </button>
      <div
        class="wav-scrubber"
        role="slider"
        aria-label="Audio playback progress"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        onClick={({ currentTarget, clientX }) => {
          const bar = currentTarget.getBoundingClientRect();
          onSeek((clientX - bar.left) / Math.max(1, bar.width));
        }}
      >
        <div class="wav-scrubber-fill" style={{ width: `${percent}%` }} />
      </div>
      <span class="wav-time">{formatPlaybackTime(playing ? positionMs : durationMs)}</span>
    </div>
  );
}
