const JUST_NOW_SECS = 45;
const MINUTE_SECS = 60;
const HOUR_SECS = 3600;
const DAY_SECS = 86_400;

// Made once, and only when needed: it costs far more to make than to use.
let dateFormat: Intl.DateTimeFormat | undefined;

export function formatRelativeAge(createdAt: string, nowMs = Date.now()): string {
  const createdMs = Date.parse(createdAt);
  if (Number.isNaN(createdMs)) return createdAt;

  const seconds = (nowMs - createdMs) / 1000;
  if (seconds < JUST_NOW_SECS) return 'Just now';
  if (seconds < HOUR_SECS) return `${Math.floor(seconds / MINUTE_SECS)}m ago`;
  if (seconds < DAY_SECS) return `${Math.floor(seconds / HOUR_SECS)}h ago`;
  dateFormat ??= new Intl.DateTimeFormat(undefined, {
    month: 'short',
    day: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });
  return dateFormat.format(createdMs);
}

/** Minutes and seconds, as in 01:05. */
export function formatPlaybackTime(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return [Math.floor(seconds / MINUTE_SECS), seconds % MINUTE_SECS]
    .map((part) => String(part).padStart(2, '0'))
    .join(':');
}
