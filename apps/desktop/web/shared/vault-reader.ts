// Reads the core's lists of recordings away from the page's thread.
//
// The core sends the whole list with every change, and both pages share one thread in one web
// process. With 10,000 recordings, reading the list there and finding what changed took the
// studio about 70 ms each time, and the pill stood still meanwhile. A worker reads each list and
// compares it with the one before; the page is told only which runs of the earlier list stay, and
// the entries that are new or changed, and puts the list together from those.

import type { VaultEntry } from './types';

/** What stays of the earlier list, in order: a run of its entries, or entries that are new. */
type Piece = { from: number; count: number } | { entries: VaultEntry[] };
type Reading = { pieces: Piece[] } | { notList: true } | { failed: string };
type Reply = Reading | { started: true };

// Runs in the worker, so it may use nothing from outside itself.
function readInWorker() {
  type Entry = Record<string, unknown> & { id: unknown };
  let before: Entry[] = [];

  const sameEntry = (a: Entry, b: Entry) => {
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
  };

  function piecesOf(next: Entry[]) {
    const indexOf = new Map(before.map((entry, index) => [entry.id, index]));
    const pieces: ({ from: number; count: number } | { entries: Entry[] })[] = [];
    for (const entry of next) {
      const at = indexOf.get(entry.id);
      const last = pieces.at(-1);
      if (at !== undefined && sameEntry(before[at]!, entry)) {
        if (last && 'from' in last && last.from + last.count === at) last.count += 1;
        else pieces.push({ from: at, count: 1 });
      } else if (last && 'entries' in last) last.entries.push(entry);
      else pieces.push({ entries: [entry] });
    }
    return pieces;
  }

  let pieces: string[] = [];
  self.onmessage = ({ data }: MessageEvent<[string, boolean] | { startFrom: Entry[] }>) => {
    if (!Array.isArray(data)) {
      before = data.startFrom;
      return postMessage({ started: true });
    }
    const [piece, more] = data;
    pieces.push(piece);
    if (more) return;
    const text = pieces.join('');
    pieces = [];
    try {
      const next: unknown = JSON.parse(text);
      if (!Array.isArray(next)) return postMessage({ notList: true });
      postMessage({ pieces: piecesOf(next) });
      before = next;
    } catch (error) {
      postMessage({ failed: String(error) });
    }
  };
}

function startWorker(): Worker | null {
  try {
    const source = new Blob([`(${readInWorker})()`], { type: 'text/javascript' });
    return new Worker(URL.createObjectURL(source));
  } catch {
    return null;
  }
}

/**
 * Lists in the order they were given, each built from the one before where it can be, and given to
 * `onList`, or undefined for a payload that is no list.
 */
export class VaultReader {
  private readonly worker = startWorker();
  /** What to do with each of the worker's replies to come, in the order it gives them. */
  private readonly waiting: ((reply: Reply) => void)[] = [];
  /** The list that the worker's last reading was made against the next one with. */
  private last: VaultEntry[] = [];

  /** Pieces of the payload being read here, where no worker could be had. */
  private unread: string[] = [];

  constructor(private readonly onList: (list: VaultEntry[] | undefined) => void) {
    if (this.worker) this.worker.onmessage = ({ data }) => this.waiting.shift()?.(data);
  }

  close(): void {
    this.worker?.terminate();
  }

  /**
   * Makes `list`, which the page was given in another way, the one that the next list is compared
   * with. Otherwise every entry of the first list after the start comes back new, and the page
   * builds all that it shows of them again: with 10,000 recordings that stopped both pages for
   * a tenth of a second after the first dictation.
   */
  startFrom(list: VaultEntry[]): void {
    if (!this.worker) return;
    this.worker.postMessage({ startFrom: list });
    this.waiting.push(() => (this.last = list));
  }

  /** Takes the payload's JSON text a piece at a time, as it comes, or a payload that is no text. */
  take(piece: unknown, more: boolean): void {
    if (typeof piece !== 'string') return this.onList(Array.isArray(piece) ? piece : undefined);
    if (this.worker) this.worker.postMessage([piece, more]);
    else this.unread.push(piece);
    if (more) return;
    const reading = this.worker ? this.nextReading() : Promise.resolve(this.readHere());
    reading
      .then((result) => this.onList(this.assemble(result)))
      .catch((error: unknown) => console.error('Dropped a list of recordings', error));
  }

  private nextReading(): Promise<Reading> {
    return new Promise((resolve) => this.waiting.push((reply) => resolve(reply as Reading)));
  }

  private readHere(): Reading {
    const text = this.unread.join('');
    this.unread = [];
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? { pieces: [{ entries: list }] } : { notList: true };
  }

  private assemble(reading: Reading): VaultEntry[] | undefined {
    if ('failed' in reading) throw new Error(reading.failed);
    if ('notList' in reading) return undefined;
    const parts = reading.pieces.map((piece) =>
      'entries' in piece ? piece.entries : this.last.slice(piece.from, piece.from + piece.count),
    );
    this.last = ([] as VaultEntry[]).concat(...parts);
    return this.last;
  }
}
