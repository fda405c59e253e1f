import type { VaultEntry } from '../../shared/types';

const sameEntry = (a: VaultEntry, b: VaultEntry) => {
  const keys = Object.keys(a) as (keyof VaultEntry)[];
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
};

/**
 * The core's new list, in which every entry that has not changed is the object already held.
 *
 * The core sends the whole list on every change. Held as it comes, each dictation would leave the
 * whole earlier list to the collector; kept like this, only the entry that changed.
 */
export function reuseUnchanged(held: VaultEntry[], next: VaultEntry[]): VaultEntry[] {
  const heldById = new Map(held.map((entry) => [entry.id, entry]));
  return next.map((entry) => {
    const same = heldById.get(entry.id);
    return same && sameEntry(same, entry) ? same : entry;
  });
}
