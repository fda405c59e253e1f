// The figures made of one upright bar per slot.

import {
  AMBER,
  AMBER_GLOW,
  fillBar,
  fillCircle,
  horizontalGradient,
  setGlow,
  withStops,
  type Frame,
} from './drawing';

interface ColumnLayout {
  left: number;
  right?: number;
  minWidth: number;
  /** How much of its column a bar fills. */
  share: number;
}

/** The slots, each with the left edge and width of its bar. */
function columns({ width, slots }: Frame, { left, right = left, minWidth, share }: ColumnLayout) {
  const pitch = (width - left - right) / slots.length;
  const barWidth = Math.max(minWidth, pitch * share);
  return slots.map(({ level, peak }, i) => ({
    level,
    peak,
    barWidth,
    x: left + i * pitch + (pitch - barWidth) / 2,
  }));
}

const heightAt = (level: number, min: number, max: number) => min + level * (max - min);

function themeInk(): string {
  const root = getComputedStyle(document.documentElement);
  return root.getPropertyValue('--ink-primary').trim() || '#141413';
}

export function drawLiquidMinimal(frame: Frame): void {
  const { ctx, height, mid, active, recovering, monochrome } = frame;
  const ink = monochrome ? '#F8FAFC' : themeInk();
  ctx.fillStyle = recovering ? AMBER : ink;
  setGlow(ctx, 7, recovering ? AMBER_GLOW : 'rgba(255,255,255,0.45)');

  for (const { x, barWidth, level } of columns(frame, { left: 5, minWidth: 2.4, share: 0.5 })) {
    const barHeight = heightAt(level, 3.2, height - 3);
    ctx.globalAlpha = active ? Math.min(1, 0.72 + level * 0.3) : 0.7;
    fillBar(ctx, x, mid - barHeight / 2, barWidth, barHeight);
  }
}

export function drawCompactPulse(frame: Frame): void {
  const { ctx, height, mid, loudest, recovering } = frame;
  const dotColour = recovering ? AMBER : '#FF5A36';
  setGlow(ctx, 8, dotColour);
  fillCircle(ctx, { x: 6, y: mid }, 2.6 + loudest * 1.1, dotColour);

  ctx.shadowBlur = 0;
  ctx.fillStyle = recovering ? AMBER : 'rgba(248,250,252,0.95)';
  const layout = { left: 14, right: 2, minWidth: 1.5, share: 0.48 };
  for (const { x, barWidth, level } of columns(frame, layout)) {
    const barHeight = heightAt(level, 2.4, height - 4);
    ctx.globalAlpha = Math.min(1, 0.58 + level * 0.42);
    fillBar(ctx, x, mid - barHeight / 2, barWidth, barHeight);
  }
}

export function drawPrismWave(frame: Frame): void {
  const { ctx, height, mid, recovering } = frame;
  ctx.fillStyle = recovering
    ? AMBER
    : horizontalGradient(frame, [0, '#38BDF8'], [0.5, '#C084FC'], [1, '#F472B6']);

  for (const { x, barWidth, level } of columns(frame, { left: 3, minWidth: 1.8, share: 0.5 })) {
    const rise = 2.6 + level * height * 0.44;
    ctx.globalAlpha = 0.9;
    setGlow(ctx, 7, 'rgba(192,132,252,0.5)');
    fillBar(ctx, x, mid - rise, barWidth, rise);

    ctx.globalAlpha = 0.34;
    ctx.shadowBlur = 0;
    fillBar(ctx, x, mid + 1, barWidth, rise * 0.58);
  }
}

export function drawVelvetBars(frame: Frame): void {
  const { ctx, height, mid, recovering } = frame;
  const upwards = ctx.createLinearGradient(0, height, 0, 0);
  const velvet = withStops(upwards, [0, '#F472B6'], [0.55, '#FDE2E4'], [1, '#FFFFFF']);

  const layout = { left: 3, minWidth: 2, share: 0.52 };
  for (const { x, barWidth, level, peak } of columns(frame, layout)) {
    const barHeight = heightAt(level, 3, height - 6);
    ctx.globalAlpha = 0.88;
    ctx.fillStyle = recovering ? AMBER : velvet;
    fillBar(ctx, x, mid - barHeight / 2 + 1, barWidth, barHeight);

    const capY = Math.max(2, mid - heightAt(peak, 3, height - 6) / 2 - 1.5);
    ctx.globalAlpha = 0.95;
    fillCircle(ctx, { x: x + barWidth / 2, y: capY }, barWidth * 0.42, '#FFFFFF');
  }
}

const SEGMENT_HEIGHT = 2.4;
const SEGMENT_PITCH = 4;

export function drawCrystalEq(frame: Frame): void {
  const { ctx, height, recovering } = frame;
  const floor = height - 2;
  const segments = Math.max(3, Math.floor(floor / SEGMENT_PITCH));

  for (const { x, barWidth, level } of columns(frame, { left: 4, minWidth: 2.2, share: 0.56 })) {
    const lit = Math.max(1, Math.round(level * segments));
    for (let segment = 0; segment < lit; segment++) {
      const colour = segment === lit - 1 ? '#0284C7' : 'rgba(15,23,42,0.82)';
      const y = floor - SEGMENT_HEIGHT - segment * SEGMENT_PITCH;
      ctx.fillStyle = recovering ? AMBER : colour;
      ctx.globalAlpha = 0.6 + (segment / segments) * 0.4;
      fillBar(ctx, x, y, barWidth, SEGMENT_HEIGHT, 1.1);
    }
  }
}
