import type { JSX } from 'preact';
import { memo } from 'preact/compat';
import { useRef } from 'preact/hooks';
import { classes } from '../../shared/classes';
import { HudDesigns, type HudStyle, type ThumbnailKind } from '../../shared/hud-designs';
import { times } from '../../shared/numbers';
import { usePacedMotion } from '../../shared/paced-motion';
import { castShadow } from '../cast-shadow';

const marks = (count: number) => times(count, () => <i />);

/** Bare shapes; the studio's thumbnails.css paints them. */
const FIGURES: Record<ThumbnailKind, () => JSX.Element> = {
  bars: () => <span class="thumb-bars">{marks(7)}</span>,
  pulse_dot: () => (
    <span class="thumb-pulse-wrap">
      <span class="thumb-live-dot" />
      <span class="thumb-bars thumb-bars-sm">{marks(5)}</span>
    </span>
  ),
  velvet: () => <span class="thumb-velvet">{marks(5)}</span>,
  seg_eq: () => <span class="thumb-seg-eq">{marks(5)}</span>,
  dots: () => (
    <span class="thumb-dots">
      <span class="thumb-filament" />
      {marks(5)}
    </span>
  ),
  ribbon: () => <span class="thumb-ribbon-stack">{marks(2)}</span>,
  ember: () => (
    <span class="thumb-ember">
      <span class="thumb-ribbon" />
      <i class="spark s1" />
      <i class="spark s2" />
      <i class="spark s3" />
    </span>
  ),
  blob: () => <span class="thumb-blob" />,
  ring: () => (
    <span class="thumb-ring-stack">
      <i class="r-outer" />
      <i class="r-core" />
    </span>
  ),
  line: () => <span class="thumb-line" />,
};

interface HudDesignPickerProps {
  value: HudStyle;
  onSelect: (design: HudStyle) => void;
}

/**
 * Drawn again only when the chosen design or its handler changes: the Overview that holds it is
 * drawn again with each step of a dictation, which changes nothing here.
 */
export const HudDesignPicker = memo(function HudDesignPicker({
  value,
  onSelect,
}: HudDesignPickerProps) {
  const grid = useRef<HTMLDivElement>(null);
  usePacedMotion(grid);
  return (
    <div ref={grid} class="hud-design-grid" role="radiogroup" aria-label="Floating pill design">
      {HudDesigns.map(({ id, label, kind }) => (
        <button
          key={id}
          type="button"
          role="radio"
          aria-checked={id === value}
          ref={castShadow}
          class={classes('hud-design-card', id === value && 'active')}
          onClick={() => onSelect(id)}
        >
          <div class={`liquid-thumb style-${id}`} aria-hidden="true">
            {FIGURES[kind]()}
          </div>
          <span class="hud-design-name">{label}</span>
        </button>
      ))}
    </div>
  );
});
