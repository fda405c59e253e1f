import { Check, CircleAlert } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import { classes } from '../shared/classes';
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

/** What the pill shows inside. */
type Content = 'glint' | 'dots' | 'wave' | 'check' | 'badge';

const CONTENT_OF: Record<HudStatus, Content> = {
  idle: 'glint',
  connecting: 'dots',
  processing: 'dots',
  listening: 'wave',
  recovering: 'wave',
  inserted: 'check',
  copied_fallback: 'badge',
  error: 'badge',
};

/**
 * Each content is built when it is first needed and then stays in the page, and a status shows
 * only its own: the engine keeps for itself much of what a page builds and frees, and a pill that
 * built its content anew at each of the five statuses of a dictation held 4 to 5 MB more after
 * 200 dictations, of which a new canvas for each dictation's live figure was about 1 MB.
 */
function PillContents({ status, message, design, size, levels }: PillProps) {
  const shown = CONTENT_OF[status];
  const [built] = useState(() => new Set<Content>());
  built.add(shown);
  const stowedUnless = (content: Content) => content !== shown && 'stowed';
  const failed = status === 'error';
  return (
    <>
      {built.has('glint') && (
        <span class={classes('idle-shimmer', stowedUnless('glint'))} aria-hidden="true">
          <span class="idle-glint" />
        </span>
      )}
      {built.has('dots') && (
        <div class={classes('hud-dots', stowedUnless('dots'))} aria-hidden="true">
          <span class="hud-dot" />
          <span class="hud-dot" />
          <span class="hud-dot" />
        </div>
      )}
      {built.has('wave') && (
        <div class={classes('hud-wave-wrap', stowedUnless('wave'))}>
          <WaveformCanvas
            {...(CANVAS_SIZES[size] ?? CANVAS_SIZES.compact)}
            bars={levels.bars}
            rms={levels.rms}
            styleVariant={design}
            recovering={status === 'recovering'}
            active
            shown={shown === 'wave'}
            monochrome
          />
        </div>
      )}
      {built.has('check') && (
        <span class={classes('hud-check-only', stowedUnless('check'))} aria-label="Inserted">
          <svg class="hud-check-svg" width="15" height="15" viewBox="0 0 16 16" aria-hidden="true">
            <path d="M3.2 8.4L6.5 11.7L12.8 4.8" />
          </svg>
        </span>
      )}
      {built.has('badge') && (
        <span
          class={classes('hud-short-badge', failed ? 'error' : 'copied', stowedUnless('badge'))}
        >
          {failed ? (
            <CircleAlert size={12} strokeWidth={2.4} />
          ) : (
            <Check size={12} strokeWidth={2.6} />
          )}
          <span>{badgeText(status, message)}</span>
        </span>
      )}
    </>
  );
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
      <PillContents {...props} />
    </button>
  );
}
