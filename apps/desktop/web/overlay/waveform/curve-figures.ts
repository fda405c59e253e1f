// The figures made of smooth curves that run the width of the pill.

import {
  AMBER,
  AMBER_GLOW,
  curvePoints,
  fillCircle,
  horizontalGradient,
  setGlow,
  shiftedDown,
  strokeSmooth,
  traceSmooth,
  withStops,
  type Frame,
  type Paint,
  type Point,
} from './drawing';
import { advanceSparks, maybeThrowSpark } from './sparks';

export function drawAuraRibbon(frame: Frame): void {
  const { ctx, height, phase, recovering } = frame;
  const coral = horizontalGradient(
    frame,
    [0, 'rgba(255,90,54,0.15)'],
    [0.5, recovering ? AMBER : '#FF5A36'],
    [1, 'rgba(251,113,133,0.2)'],
  );
  const peach = horizontalGradient(
    frame,
    [0, 'rgba(253,186,116,0.15)'],
    [0.5, '#FDBA74'],
    [1, 'rgba(196,181,253,0.25)'],
  );
  const ribbons = [
    { swing: 1.05, lead: 0, speed: 1.55, paint: coral, width: 2.2, alpha: 0.85, glow: '#FF5A36' },
    { swing: 0.92, lead: 1.9, speed: 1.9, paint: peach, width: 1.8, alpha: 0.72, glow: '#FB923C' },
    { swing: 0.76, lead: 3.6, speed: 1.35, paint: '#FFF', width: 1.4, alpha: 0.92, glow: '#FFF' },
  ];

  ctx.globalCompositeOperation = 'lighter';
  ctx.lineCap = 'round';
  for (const { swing, lead, speed, paint, width, alpha, glow } of ribbons) {
    const points = curvePoints(frame, 2, (level, envelope, i) => {
      const wave = Math.sin(phase * speed + i * 0.56 + lead);
      return wave * (0.18 + level * 0.92) * height * 0.44 * swing * envelope;
    });
    ctx.globalAlpha = alpha;
    setGlow(ctx, 8, glow);
    strokeSmooth(ctx, points, paint, width);
  }
}

export function drawMercuryDrop(frame: Frame): void {
  const { ctx, height, mid, phase, recovering } = frame;
  const reach = height * 0.42;
  const upper = curvePoints(frame, 4, (level, envelope, i) => {
    const wobble = 1 + 0.18 * Math.sin(phase * 1.9 + i * 0.65);
    return -(2.1 + level * reach * wobble) * envelope ** 0.72;
  });
  const lower = upper.map(({ x, y }) => ({ x, y: height - y })).reverse();

  ctx.fillStyle = withStops(
    ctx.createLinearGradient(0, mid - reach, 0, mid + reach),
    [0, '#FFFFFF'],
    [0.32, recovering ? '#FDE68A' : '#E2E8F0'],
    [0.55, recovering ? AMBER : '#94A3B8'],
    [0.85, recovering ? '#FBBF24' : '#CBD5E1'],
    [1, '#F8FAFC'],
  );
  setGlow(ctx, 9, recovering ? 'rgba(245,158,11,0.5)' : 'rgba(226,232,240,0.48)');
  ctx.beginPath();
  traceSmooth(ctx, upper);
  traceSmooth(ctx, lower);
  ctx.fill();

  ctx.shadowBlur = 0;
  strokeSmooth(ctx, shiftedDown(upper.slice(3, -3), 1.5), 'rgba(255,255,255,0.88)', 1.1);
}

/** Fills the area between a curve across the whole width and a level line. */
function fillVeil({ ctx, width }: Frame, points: Point[], baseline: number, paint: Paint): void {
  ctx.fillStyle = paint;
  ctx.beginPath();
  ctx.moveTo(0, baseline);
  traceSmooth(ctx, points);
  ctx.lineTo(width, baseline);
  ctx.fill();
}

const UP = -1;
const DOWN = 1;

export function drawAuroraVeil(frame: Frame): void {
  const { ctx, height, mid, phase } = frame;
  const curve = (direction: number, speed: number, lead: number, swing: number) =>
    curvePoints(frame, 0, (level, envelope, i) => {
      const drift = 0.75 + 0.25 * Math.sin(phase * speed + i * 0.55 + lead);
      return direction * (1.5 + (0.32 + level * 0.82) * swing * height * 0.42 * envelope * drift);
    });
  const upperPaint = horizontalGradient(
    frame,
    [0, 'rgba(16,185,129,0.2)'],
    [0.35, 'rgba(52,211,153,0.72)'],
    [0.68, 'rgba(56,189,248,0.75)'],
    [1, 'rgba(167,139,250,0.25)'],
  );
  const lowerPaint = horizontalGradient(
    frame,
    [0, 'rgba(56,189,248,0.18)'],
    [0.5, 'rgba(167,139,250,0.62)'],
    [1, 'rgba(52,211,153,0.2)'],
  );

  fillVeil(frame, curve(UP, 1.3, 0.2, 1), mid + 2, upperPaint);
  fillVeil(frame, curve(DOWN, 1.6, 1.8, 0.86), mid - 2, lowerPaint);
  strokeSmooth(ctx, curve(UP, 1.45, 0.9, 0.48), 'rgba(240,253,250,0.88)', 1.25);
}

export function drawZenLine(frame: Frame): void {
  const { ctx, height, phase, recovering } = frame;
  const points = curvePoints(frame, 3, (level, envelope, i) => {
    const wave = Math.sin(phase * 2.1 + i * 0.72) * 0.7 + Math.sin(phase * 3.1 - i * 1.1) * 0.3;
    return wave * height * 0.36 * (0.22 + level * 0.85) * envelope;
  });

  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  setGlow(ctx, 10, recovering ? AMBER : '#7DD3FC');
  strokeSmooth(ctx, points, recovering ? AMBER_GLOW : 'rgba(125,211,252,0.55)', 3.1);
  setGlow(ctx, 4, '#FFFFFF');
  strokeSmooth(ctx, points, '#FFFFFF', 1.4);
}

export function drawEmberSpark(frame: Frame): void {
  const { ctx, height, phase, active, loudest, sparks } = frame;
  const points = curvePoints(frame, 2, (level, envelope, i) => {
    const wave = Math.sin(phase * 2.1 + i * 0.62);
    return wave * height * 0.36 * (0.2 + level * 0.9) * envelope;
  });
  const fire = horizontalGradient(
    frame,
    [0, 'rgba(239,68,68,0.2)'],
    [0.4, '#F97316'],
    [0.65, '#FDE047'],
    [1, 'rgba(239,68,68,0.25)'],
  );

  ctx.lineCap = 'round';
  setGlow(ctx, 9, '#F97316');
  strokeSmooth(ctx, points, fire, 2);
  strokeSmooth(ctx, shiftedDown(points, -0.4), 'rgba(255,247,237,0.88)', 1);

  if (active && loudest > 0.2) maybeThrowSpark(sparks, points);
  advanceSparks(sparks);
  for (const spark of sparks) {
    ctx.globalAlpha = (1 - spark.life / spark.maxLife) * 0.92;
    setGlow(ctx, 5, spark.hue);
    fillCircle(ctx, spark, spark.size, spark.hue);
  }
}
