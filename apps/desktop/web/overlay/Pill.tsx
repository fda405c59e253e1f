import { Check, CircleAlert } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import type { HudStyle } from '../shared/hud-designs';
import { ignoreFailure } from '../shared/errors';
import type { HudStatus, PillSize, UiAudioLevels } from '../shared/types';
import { useGlintHandover } from './glint-handover';
import { useHitRectReport } from './hit-rect';
import { WaveformCanvas } from './waveform/WaveformCanvas';

const CANVAS_SIZES: Record<PillSize, { width: number; height: number }> = {
  micro: { width: 60, height: 18 },
  compact: { width: 78, height: 22 },
  standard: { width: 96, height: 26 },
};

interface PillProps {
  status: HudStatus;
  message: string | null;
  design: HudStyle;
  size: PillSize;
  levels: UiAudioLevels;
}

const BADGE_FALLBACKS: Partial<Record<HudStatus, string>> = {
  copied_fallback: 'Copied',
  error: 'Error',
};

/** The text of the statuses that show one, which the pill's width may cut short. */
function badgeText(status: HudStatus, message: string | null): string | undefined {
  const fallback = BADGE_FALLBACKS[status];
  return fallback && (message || fallback);
}

function PillContent({ status, message, design, size, levels }: PillProps) {
  switch (status) {
    case 'idle':
      return (
        <span class="idle-shimmer" aria-hidden="true">
          <span class="idle-glint" />
        </span>
      );
    case 'connecting':
    case 'processing':
      return (
        <div key="dots" class="hud-dots" aria-hidden="true">
          <span class="hud-dot" />
          <span class="hud-dot" />
          <span class="hud-dot" />
        </div>
      );
    case 'listening':
    case 'recovering':
      return (
        <div key="wave" class="hud-wave-wrap">
          <WaveformCanvas
            {...(CANVAS_SIZES[size] ?? CANVAS_SIZES.compact)}
            bars={levels.bars}
            rms={levels.rms}
            styleVariant={design}
            recovering={status === 'recovering'}
            active
            monochrome
          />
        </div>
      );
    case 'inserted':
      return (
        <span class="hud-check-only" aria-label="Inserted">
          <svg class="hud-check-svg" width="15" height="15" viewBox="0 0 16 16" aria-hidden="true">
            <path d="M3.2 8.4L6.5 11.7L12.8 4.8" />
          </svg>
        </span>
      );
    case 'copied_fallback':
      return (
        <span class="hud-short-badge copied">
          <Check size={12} strokeWidth={2.6} />
          <span>{badgeText(status, message)}</span>
        </span>
      );
    case 'error':
      return (
        <span class="hud-short-badge error">
          <CircleAlert size={12} strokeWidth={2.4} />
          <span>{badgeText(status, message)}</span>
        </span>
      );
  }
}

export function Pill(props: PillProps) {
  const { status, message, design, size } = props;
  const pill = useRef<HTMLButtonElement>(null);
  const [hovered, setHovered] = useState(false);
  useHitRectReport(pill, [status, design, size, message]);
  useGlintHandover(pill, status === 'idle' && !hovered, [design, size]);

  const live = status === 'listening' || status === 'recovering';
  // Hovering is the one way left to read a message that the badge has cut short.
  const badge = badgeText(status, message);
  return (
    <button
      ref={pill}
      type="button"
      class={`hud-pill state-${status} style-${design} size-${size}`}
      aria-label={live ? 'Stop dictation' : 'Click to toggle hands-free dictation'}
      title={live ? 'Click to stop' : (badge ?? 'Click for hands-free dictation')}
      onClick={() => ignoreFailure(BackendBridge.toggleDictation())}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
    >
      <PillContent {...props} />
    </button>
  );
}
