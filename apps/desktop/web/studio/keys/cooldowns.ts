import { useEffect, useState } from 'preact/hooks';
import type { ApiKeySlotView } from '../../shared/types';

/**
 * Counts the slots' cooldowns down between updates from the core, and answers with a function
 * that gives a slot's remaining seconds. No timer runs while no key is resting.
 */
export function useCooldowns(slots: ApiKeySlotView[]): (slot: ApiKeySlotView) => number {
  const [count, setCount] = useState({ slots, seconds: 0 });
  const elapsedSecs = count.slots === slots ? count.seconds : 0;
  const remainingSecs = (slot: ApiKeySlotView) =>
    Math.max(0, slot.cooldownRemainingSecs - elapsedSecs);
  const anyResting = slots.some((slot) => remainingSecs(slot) > 0);

  useEffect(() => {
    if (!anyResting) return;
    // By the clock, because a hidden window's timers are slowed down.
    const startedAt = performance.now();
    const tick = () =>
      setCount({ slots, seconds: Math.round((performance.now() - startedAt) / 1000) });
    const timer = setInterval(tick, 1000);
    return () => clearInterval(timer);
  }, [slots, anyResting]);

  return remainingSecs;
}
