import { advanceSlots, restingSlots, type LevelInput } from '@web/overlay/waveform/level-model';
import { advanceSparks, maybeThrowSpark, type Spark } from '@web/overlay/waveform/sparks';
import { times } from '@web/shared/numbers';
import { expect, onTestFinished, test, vi } from 'vitest';

function settle(input: Partial<LevelInput>) {
  const slots = restingSlots().slice(0, 9);
  const whole = { bars: [], rms: 0, active: true, ...input };
  times(200, (frame) => advanceSlots(slots, whole, frame * 0.065));
  return slots;
}

const levelsAt = (input: Partial<LevelInput>) => settle(input).map(({ level }) => level);

test('full input settles on a shape that tapers towards both ends', () => {
  const taper = [0.62, 0.715, 0.81, 0.905, 1, 0.905, 0.81, 0.715, 0.62];
  expect(levelsAt({ rms: 1 })).toEqual(taper.map((level) => expect.closeTo(level)));
});

test('each slot follows its own bar, and the overall level where that is missing', () => {
  const bars = times(24, (bar) => (bar === 5 ? 1 : bar === 13 ? null : 0));
  const loudSlots = levelsAt({ bars, rms: 1 }).flatMap((level, i) => (level > 0.5 ? [i] : []));
  expect(loudSlots).toEqual([2, 5]);
});

test.each([{ bars: [0] }, { bars: [1], active: false }])('%j ripples low, never flat', (input) => {
  const levels = levelsAt(input);
  expect(Math.min(...levels)).toBeGreaterThanOrEqual(0.04);
  expect(Math.max(...levels)).toBeLessThan(0.33);
  expect(new Set(levels).size).toBeGreaterThan(5);
});

test('a peak sinks more slowly than its level', () => {
  const slots = settle({ rms: 1 });
  times(10, () => advanceSlots(slots, { bars: [], rms: 0, active: true }, 0));
  expect(slots[4]!.level).toBeLessThan(0.4);
  expect(slots[4]!.peak).toBeCloseTo(1 - 10 * 0.014);
});

test('sparks are limited in number and burn out', () => {
  const random = vi.spyOn(Math, 'random').mockReturnValue(0.2);
  onTestFinished(() => random.mockRestore());
  const line = times(20, (x) => ({ x, y: 100 }));
  const sparks: Spark[] = [];
  times(50, () => maybeThrowSpark(sparks, line));
  expect(sparks).toHaveLength(18);
  times(42, () => advanceSparks(sparks));
  expect(sparks).toEqual([]);
});
