import { useEffect, useState } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import { ignoreFailure } from '../shared/errors';

const COPIED_MS = 1600;
// Longer than the gap between the keys of quick typing.
const SETTLED_AFTER_MS = 80;

/** Marks the item that an action is running on. It holds one item: the latest. */
export function useBusy<Item>() {
  const [busy, setBusy] = useState<Item | null>(null);
  async function whileBusy(item: Item, action: () => Promise<void>): Promise<void> {
    setBusy(item);
    try {
      await action();
    } finally {
      setBusy((marked) => (marked === item ? null : marked));
    }
  }
  return [busy, whileBusy] as const;
}

/** Copies an item's text and, when that worked, marks the item for a moment. */
export function useCopy<Item>() {
  const [copied, setCopied] = useState<Item | null>(null);
  async function copyAndMark(item: Item, text: string): Promise<void> {
    await BackendBridge.copyToClipboard(text);
    setCopied(item);
    setTimeout(() => setCopied((marked) => (marked === item ? null : marked)), COPIED_MS);
  }
  return [copied, (item: Item, text: string) => ignoreFailure(copyAndMark(item, text))] as const;
}

/**
 * `value` once it has rested for a moment. A field shows each key at once, while a long list that
 * it steers is drawn again only for the text at which the typing paused, not for every letter.
 */
export function useSettled<T>(value: T): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), SETTLED_AFTER_MS);
    return () => clearTimeout(timer);
  }, [value]);
  return settled;
}
