// What every figure draws with. Lengths are CSS pixels.

import type { LevelSlot } from './level-model';
import type { Spark } from './sparks';

/** The colour of a dictation that is reconnecting. */
export const AMBER = '#F59E0B';
export const AMBER_GLOW = 'rgba(245,158,11,0.55)';

/** One animation frame. The context is cleared before it and restored after it. */
export interface Frame {
  ctx: CanvasRenderingContext2D;
  width: number;
  height: number;
  /** Half the height. */
  mid: number;
  /** Grows by a fixed step each frame. */
  phase: number;
  slots: readonly LevelSlot[];
  /** The highest level among the slots. */
  loudest: number;
  active: boolean;
  recovering: boolean;
  monochrome: boolean;
  /** Outlives the frame. */
  sparks: Spark[];
}

export interface Point {
  x: number;
  y: number;
}

type Context = CanvasRenderingContext2D;
export type Paint = string | CanvasGradient;
type Stop = [offset: number, colour: string];

export function withStops(gradient: CanvasGradient, ...stops: Stop[]): CanvasGradient {
  for (const [offset, colour] of stops) gradient.addColorStop(offset, colour);
  return gradient;
}

export const horizontalGradient = ({ ctx, width }: Frame, ...stops: Stop[]) =>
  withStops(ctx.createLinearGradient(0, 0, width, 0), ...stops);

/** The shading of a small ball, lit from its upper left. */
export const ballGradient = (
  ctx: Context,
  { x, y }: Point,
  radius: number,
  highlightOffset: number,
  ...stops: Stop[]
) =>
  withStops(
    ctx.createRadialGradient(x - highlightOffset, y - highlightOffset, 0.2, x, y, radius),
    ...stops,
  );

export function setGlow(ctx: Context, blur: number, colour: string): void {
  ctx.shadowBlur = blur;
  ctx.shadowColor = colour;
}

export function fillCircle(ctx: Context, { x, y }: Point, radius: number, paint: Paint): void {
  ctx.fillStyle = paint;
  ctx.beginPath();
  ctx.arc(x, y, radius, 0, 2 * Math.PI);
  ctx.fill();
}

/** In the current fill style, fully rounded unless a radius is given. */
export function fillBar(
  ctx: Context,
  x: number,
  y: number,
  width: number,
  height: number,
  radius = width / 2,
): void {
  ctx.beginPath();
  ctx.roundRect(x, y, width, height, radius);
  ctx.fill();
}

/**
 * One point per slot across the width, `offset` below the middle line. Its `envelope` is 1 in the
 * centre and 0 at both ends, for figures that taper.
 */
export function curvePoints(
  { width, mid, slots }: Frame,
  margin: number,
  offset: (level: number, envelope: number, i: number) => number,
): Point[] {
  return slots.map(({ level }, i) => {
    const along = i / (slots.length - 1);
    return {
      x: margin + along * (width - 2 * margin),
      y: mid + offset(level, Math.sin(Math.PI * along), i),
    };
  });
}

export const shiftedDown = (points: Point[], by: number) =>
  points.map(({ x, y }) => ({ x, y: y + by }));

/** Continues the current path along the points, with their corners rounded off. */
export function traceSmooth(ctx: Context, points: Point[]): void {
  points.forEach(({ x, y }, i) => {
    const next = points[i + 1];
    if (i === 0) ctx.lineTo(x, y);
    if (next) ctx.quadraticCurveTo(x, y, (x + next.x) / 2, (y + next.y) / 2);
    else ctx.lineTo(x, y);
  });
}

export function strokeSmooth(ctx: Context, points: Point[], paint: Paint, lineWidth: number): void {
  ctx.strokeStyle = paint;
  ctx.lineWidth = lineWidth;
  ctx.beginPath();
  traceSmooth(ctx, points);
  ctx.stroke();
}
