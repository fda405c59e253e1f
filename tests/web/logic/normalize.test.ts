import { idleHudState, UiDefaultConfig } from '@web/shared/defaults';
import * as read from '@web/shared/normalize';
import { expect, test } from 'vitest';
import { keySlot } from '../support/records';

test('settings are laid over the defaults, and unknown members survive', () => {
  expect(read.normalizeConfig(null)).toEqual(UiDefaultConfig);
  expect(read.normalizeConfig('text')).toEqual(UiDefaultConfig);
  expect(
    read.normalizeConfig({
      vadMode: null,
      soundEffectsEnabled: false,
      hydrogenVocab: { enabled: true },
      fromTheFuture: 1,
    }),
  ).toEqual({
    ...UiDefaultConfig,
    soundEffectsEnabled: false,
    hydrogenVocab: { ...UiDefaultConfig.hydrogenVocab, enabled: true },
    fromTheFuture: 1,
  });
});

test.each([
  ['zen_line', 'zen_line'],
  ['aura_wave', 'aura_ribbon'],
  ['compact_bar', 'compact_pulse'],
  ['ZEN_LINE', 'liquid_minimal'],
  ['constructor', 'liquid_minimal'],
  [undefined, 'liquid_minimal'],
])('the stored design %s is read as %s', (hudStyle, design) => {
  expect(read.normalizeConfig({ hudStyle }).hudStyle).toBe(design);
});

test('a HUD state is read in either spelling, with gaps filled', () => {
  expect(read.normalizeHudState('text', 'VERBATIM')).toEqual(idleHudState('VERBATIM'));
  expect(read.normalizeHudState({})).toEqual({ ...idleHudState(), activeSlot: null });
  expect(
    read.normalizeHudState({ state: 'LISTENING', slot: 2, interim_text: 'hi', elapsed_ms: '40' }),
  ).toMatchObject({ status: 'listening', activeSlot: 2, interimText: 'hi', elapsedMs: 40 });
});

test('pools, microphones and levels may come as bare lists', () => {
  const slots = [keySlot(1)];
  expect(read.normalizeKeyPool(slots)).toEqual({ strategy: 'priority', slots });
  expect(read.normalizeKeyPool({ keys: slots }).slots).toBe(slots);
  expect(read.normalizeMicrophones(['A', 'B', { label: 'C' }])).toEqual([
    { id: 'A', name: 'A', isDefault: true },
    { id: 'B', name: 'B', isDefault: false },
    { id: 'mic-2', name: 'C', isDefault: false },
  ]);
  expect(read.normalizeAudioLevels([0.25, '0.75'])).toEqual({ rms: 0.5, bars: [0.25, 0.75] });
  expect(read.normalizeAudioLevels([])).toEqual({ rms: 0, bars: [] });
});

test('a snapshot without an average latency gets that of its healthy keys', () => {
  const keys = [
    keySlot(1, { latencyEmaMs: 100 }),
    keySlot(2, { latencyEmaMs: 121 }),
    keySlot(3, { latencyEmaMs: 900, health: 'cooldown' }),
    keySlot(4, { latencyEmaMs: 900, enabled: false }),
    keySlot(5),
  ];
  expect(read.normalizeSnapshot({ keys }).avgRttMs).toBe(111);
  expect(read.normalizeSnapshot({ keys, avgRttMs: 0 }).avgRttMs).toBe(0);
  expect(read.normalizeSnapshot(null).avgRttMs).toBeNull();
  expect(() => read.normalizeSnapshot({ keyPool: { slots: 5 }, avgRttMs: 1 })).toThrow();
});
