import { useState } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import { ignoreFailure } from '../shared/errors';

const COPIED_MS = 1600;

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
