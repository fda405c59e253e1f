import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { classes } from '../../shared/classes';
import type { HudStyle } from '../../shared/hud-designs';
import { useLatest } from '../../shared/hooks';
import { figureOf } from './figures';
import { advanceSlots, restingSlots } from './level-model';
import type { Spark } from './sparks';

const PHASE_PER_FRAME = 0.065;
const MAX_PIXEL_RATIO = 2.5;

interface WaveformCanvasProps {
  bars: readonly (number | null)[];
  rms?: number;
  active: boolean;
  recovering?: boolean;
  styleVariant?: HudStyle;
  /** Near-white bars for a dark pill, in place of the theme's ink. */
  monochrome?: boolean;
  width?: number;
  height?: number;
  className?: string;
  /**
   * Unless shown, it draws nothing and gives back its pixels, and starts from rest when shown
   * again: a canvas that kept them between dictations left the pages' process holding 8 to 12 MB.
   */
  shown?: boolean;
}

/** Runs `draw` on a cleared canvas whose unit is the CSS pixel, sharp on the current monitor. */
function repaint(ctx: CanvasRenderingContext2D, width: number, height: number, draw: () => void) {
  const ratio = Math.min(devicePixelRatio || 1, MAX_PIXEL_RATIO);
  const pixels = { width: Math.round(width * ratio), height: Math.round(height * ratio) };
  if (ctx.canvas.width !== pixels.width || ctx.canvas.height !== pixels.height) {
    Object.assign(ctx.canvas, pixels);
  }
  // In device pixels, so that a last row that rounding added is cleared whole.
  ctx.clearRect(0, 0, pixels.width, pixels.height);
  ctx.save();
  ctx.scale(ratio, ratio);
  draw();
  ctx.restore();
}

/** The live figure of a pill design. It repaints on every animation frame while shown. */
export function WaveformCanvas({
  bars,
  rms = 0,
  active,
  recovering = false,
  styleVariant = 'liquid_minimal',
  monochrome = false,
  width = 78,
  height = 22,
  className,
  shown = true,
}: WaveformCanvasProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const input = useLatest({ bars, rms, active, recovering, monochrome });
  // Kept across a change of design or size, so that the new figure takes over without a jump.
  const [allSlots] = useState(restingSlots);
  const [sparks] = useState<Spark[]>([]);

  useLayoutEffect(() => {
    if (!shown) {
      if (canvas.current) Object.assign(canvas.current, { width: 0, height: 0 });
      allSlots.splice(0, Infinity, ...restingSlots());
      sparks.length = 0;
      return;
    }
    const ctx = canvas.current?.getContext('2d');
    if (!ctx) return;
    const figure = figureOf(styleVariant);
    const slots = allSlots.slice(0, figure.slotCount);
    const scene = { ctx, width, height, mid: height / 2, slots, sparks };
    let phase = 0;

    const drawFrame = () => {
      phase += PHASE_PER_FRAME;
      advanceSlots(slots, input.current, phase);
      const loudest = Math.max(...slots.map(({ level }) => level));
      repaint(ctx, width, height, () =>
        figure.draw({ ...scene, ...input.current, phase, loudest }),
      );
      request = requestAnimationFrame(drawFrame);
    };
    let request = requestAnimationFrame(drawFrame);
    return () => cancelAnimationFrame(request);
  }, [width, height, styleVariant, shown]);

  return (
    <canvas
      ref={canvas}
      class={classes('waveform-canvas', className)}
      style={{ width: `${width}px`, height: `${height}px` }}
      aria-hidden="true"
    />
  );
}
