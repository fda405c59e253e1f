// The figures made of dots and rings.

import {
  AMBER,
  AMBER_GLOW,
  ballGradient,
  fillCircle,
  horizontalGradient,
  setGlow,
  strokeSmooth,
  type Frame,
} from './drawing';

const SKY_DOT = { glow: '#7DD3FC', body: '#BAE6FD', rim: '#38BDF8' };
const VIOLET_DOT = { glow: '#C4B5FD', body: '#DDD6FE', rim: '#38BDF8' };
const AMBER_DOT = { glow: AMBER, body: '#FCD34D', rim: AMBER };

export function drawOrbitalDots(frame: Frame): void {
  const { ctx, width, height, mid, phase, slots, recovering } = frame;
  const cell = (width - 8) / slots.length;
  const dots = slots.map(({ level }, i) => ({
    x: 4 + (i + 0.5) * cell,
    y: mid + Math.sin(phase * 1.6 + i * 0.85) * height * 0.25 * (0.35 + level),
    level,
    colours: i % 2 === 0 ? SKY_DOT : VIOLET_DOT,
  }));
  const filament = horizontalGradient(
    frame,
    [0, 'rgba(125,211,252,0.12)'],
    [0.5, recovering ? AMBER_GLOW : 'rgba(224,242,254,0.62)'],
    [1, 'rgba(167,139,250,0.16)'],
  );
  strokeSmooth(ctx, dots, filament, 1);

  for (const dot of dots) {
    const { glow, body, rim } = recovering ? AMBER_DOT : dot.colours;
    const radius = 1.8 + dot.level * 2.1;
    const paint = ballGradient(ctx, dot, radius, radius * 0.3, [0, '#FFF'], [0.6, body], [1, rim]);
    ctx.globalAlpha = Math.min(1, 0.82 + dot.level * 0.18);
    setGlow(ctx, 8, glow);
    fillCircle(ctx, dot, radius, paint);
  }
}

const RING_COLOURS = ['#E0F2FE', '#38BDF8', '#818CF8'];

export function drawPulseRing(frame: Frame): void {
  const { ctx, width, height, mid, phase, loudest, recovering } = frame;
  const { glow, rim } = recovering ? AMBER_DOT : SKY_DOT;
  const centre = { x: width / 2, y: mid };
  const reach = Math.min(width * 0.42, height * 0.46);

  setGlow(ctx, 7, rim);
  RING_COLOURS.forEach((colour, ring) => {
    const progress = (phase * 0.48 + ring * 0.33) % 1;
    const radiusY = 2.2 + progress * reach * (0.72 + loudest * 0.44);
    const radiusX = radiusY * (2.3 - progress * 0.25);
    ctx.strokeStyle = recovering ? AMBER : colour;
    ctx.lineWidth = 1.5 - progress * 0.6;
    ctx.globalAlpha = (1 - progress) * (0.55 + loudest * 0.42);
    ctx.beginPath();
    ctx.ellipse(centre.x, centre.y, radiusX, radiusY, 0, 0, 2 * Math.PI);
    ctx.stroke();
  });

  const radius = 2.4 + loudest * 2.2;
  ctx.globalAlpha = 1;
  setGlow(ctx, 10, glow);
  fillCircle(ctx, centre, radius, ballGradient(ctx, centre, radius, 0.8, [0, '#FFF'], [1, rim]));
}
