// The sparks that the ember line throws. Speeds are in pixels per frame, ages in frames.

import type { Point } from './drawing';

const MAX_SPARKS = 18;
const CHANCE_PER_FRAME = 0.45;
const CALM_POINTS_AT_ENDS = 2;

export interface Spark extends Point {
  vx: number;
  vy: number;
  life: number;
  maxLife: number;
  size: number;
  hue: string;
}

const between = (min: number, max: number) => min + Math.random() * (max - min);

export function maybeThrowSpark(sparks: Spark[], line: Point[]): void {
  if (sparks.length >= MAX_SPARKS || Math.random() >= CHANCE_PER_FRAME) return;
  const from = line[Math.floor(between(CALM_POINTS_AT_ENDS, line.length - CALM_POINTS_AT_ENDS))]!;
  sparks.push({
    x: from.x + between(-3, 3),
    y: from.y,
    vx: between(-0.21, 0.21),
    vy: -between(0.35, 0.9),
    life: 0,
    maxLife: between(24, 42),
    size: between(0.9, 2),
    hue: Math.random() > 0.4 ? '#FDE047' : '#FB923C',
  });
}

/** Moves the sparks on by one frame and drops those that burnt out or left at the top. */
export function advanceSparks(sparks: Spark[]): void {
  for (const spark of sparks.splice(0)) {
    spark.x += spark.vx;
    spark.y += spark.vy;
    spark.life += 1;
    if (spark.life < spark.maxLife && spark.y > 0) sparks.push(spark);
  }
}
