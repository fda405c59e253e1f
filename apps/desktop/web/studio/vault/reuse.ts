import type { VaultEntry } from '../../shared/types';

const sameEntry = (a: VaultEntry, b: VaultEntry) => {
  const keys = Object.keys(a) as (keyof VaultEntry)[];
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
};

/**
 * The core's new list, in which every entry that has not changed is the object already held.
 *
 * The core sends the whole list on every change. Held as it comes, each dictation would leave a
 * whole list behind for the engine's rarest kind of collection, which in some runs did not come
 * for hundreds of dictations; kept like this, it leaves the one entry that changed.
 */
export function reuseUnchanged(held: VaultEntry[], next: VaultEntry[]): VaultEntry[] {
  const heldById = new Map(held.map((entry) => [entry.id, entry]));
  return next.map((entry) => {
    const same = heldById.get(entry.id);
    return same && sameEntry(same, entry) ? same : entry;
  });
}
