import { setTimeout as sleep } from 'node:timers/promises';

// Only a failing test waits this long, so it is sized for a machine under heavy load.
const PATIENCE_MS = 30_000;
const POLL_MS = 10;

/** Thrown by a probe of `until` that knows that what it waits for will never come. */
export class NeverComing extends Error {}

/**
 * Calls `probe` until it gives something truthy, and returns that. A probe that throws is tried
 * again, and its last error explains a time-out, unless it threw `NeverComing`, which ends the wait
 * at once.
 */
export async function until(what, probe) {
  const deadline = performance.now() + PATIENCE_MS;
  let cause;
  do {
    try {
      const result = await probe();
      if (result) return result;
    } catch (error) {
      if (error instanceof NeverComing) {
        throw new Error(`Stopped waiting for ${what}: ${error.message}`, { cause: error });
      }
      cause = error;
    }
    await sleep(POLL_MS);
  } while (performance.now() < deadline);
  throw new Error(`Gave up waiting for ${what}${cause ? `: ${cause.message}` : ''}`);
}
