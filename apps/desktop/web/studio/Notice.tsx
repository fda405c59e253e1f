import { CircleAlert, CircleCheck } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { classes } from '../shared/classes';
import { errorText } from '../shared/errors';

const LIFETIME_MS = { info: 2400, error: 4000 };

interface Notice {
  message: string;
  kind: keyof typeof LIFETIME_MS;
}

export type OnToast = (message: string, kind?: Notice['kind']) => void;

/** Runs the action, and turns its failure into a notice of the prefix and the error's text. */
export async function reportingFailure(
  onToast: OnToast,
  prefix: string,
  action: () => Promise<void>,
): Promise<void> {
  try {
    await action();
  } catch (error) {
    onToast(`${prefix}: ${errorText(error)}`, 'error');
  }
}

/** One notice at a time: a new one takes the old one's place and gets its own full time. */
export function useNotice(): [Notice | null, OnToast] {
  const [notice, setNotice] = useState<Notice | null>(null);
  useEffect(() => {
    if (!notice) return;
    const expire = () => setNotice((shown) => (shown === notice ? null : shown));
    const timer = setTimeout(expire, LIFETIME_MS[notice.kind]);
    return () => clearTimeout(timer);
  }, [notice]);
  return [notice, (message, kind = 'info') => setNotice({ message, kind })];
}

export function NoticeBanner({ message, kind }: Notice) {
  const isError = kind === 'error';
  const Icon = isError ? CircleAlert : CircleCheck;
  return (
    <div class={classes('toast-banner', isError && 'error')} role="status" aria-live="polite">
      <Icon size={15} class={isError ? 'ink-danger' : 'ink-emerald'} />
      <span>{message}</span>
    </div>
  );
}
