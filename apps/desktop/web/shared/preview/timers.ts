export const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Runs `release` at once when the signal has been aborted already. */
export function onAbort(signal: AbortSignal, release: () => void): void {
  if (signal.aborted) release();
  else signal.addEventListener('abort', release);
}

export function after(ms: number, signal: AbortSignal, action: () => void): void {
  const timer = setTimeout(action, ms);
  onAbort(signal, () => clearTimeout(timer));
}

export function every(ms: number, signal: AbortSignal, action: () => void): void {
  const timer = setInterval(action, ms);
  onAbort(signal, () => clearInterval(timer));
}
