// Levels arrive far less often than frames are drawn. A row of springs chases them, so the
// figure moves smoothly, and a small wave of its own keeps it alive in silence.

import { LEVEL_BAR_COUNT } from '../../shared/defaults';
import { clamp, times } from '../../shared/numbers';

// All per frame.
const RISE_STIFFNESS = 0.34;
const FALL_STIFFNESS = 0.19;
const VELOCITY_KEPT = 0.64;
const PEAK_FALL = 0.014;

export interface LevelSlot {
  level: number;
  velocity: number;
  /** The highest recent level, sinking slowly. */
  peak: number;
}

export interface LevelInput {
  bars: readonly (number | null)[];
  /** Stands in for a missing bar. */
  rms: number;
  /** When false the input is ignored and the slots only ripple. */
  active: boolean;
}

export const restingSlots = (): LevelSlot[] =>
  times(LEVEL_BAR_COUNT, () => ({ level: 0.08, velocity: 0, peak: 0.12 }));

function targetOf(i: number, count: number, { bars, rms, active }: LevelInput, phase: number) {
  const taper = 1 - Math.abs((i / (count - 1)) * 2 - 1) * 0.38;
  if (!active) return (0.1 + 0.04 * Math.sin(phase * 0.8 + i * 0.55)) * taper;

  const heard = bars[Math.floor((i / count) * bars.length)] ?? rms;
  const ripple =
    0.16 + 0.09 * Math.sin(phase * 1.45 + i * 0.68) + 0.05 * Math.cos(phase * 0.85 - i * 0.42);
  return Math.max(ripple, Math.min(1, heard * 1.24)) * taper;
}

/** Moves the slots on by one frame, spreading the input's bars over however many there are. */
export function advanceSlots(slots: LevelSlot[], input: LevelInput, phase: number): void {
  slots.forEach((slot, i) => {
    const gap = targetOf(i, slots.length, input, phase) - slot.level;
    const stiffness = gap > 0 ? RISE_STIFFNESS : FALL_STIFFNESS;
    slot.velocity = (slot.velocity + gap * stiffness) * VELOCITY_KEPT;
    slot.level = clamp(slot.level + slot.velocity, 0.04, 1.05);
    slot.peak = Math.max(slot.level, slot.peak - PEAK_FALL);
  });
}
