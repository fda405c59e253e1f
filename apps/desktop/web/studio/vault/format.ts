const JUST_NOW_SECS = 45;
const MINUTE_SECS = 60;
const HOUR_SECS = 3600;
const DAY_SECS = 86_400;

let dateFormat: Intl.DateTimeFormat | undefined;

function formatDate(ms: number): string {
  dateFormat ??= new Intl.DateTimeFormat(undefined, {
    month: 'short',
    day: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });
  return dateFormat.format(ms);
}

/** The first date loads the locale's data, which would stall a keystroke or a scroll. */
export function warmUpDates(): void {
  formatDate(0);
}

export function formatRelativeAge(createdAt: string, nowMs = Date.now()): string {
  const createdMs = Date.parse(createdAt);
  if (Number.isNaN(createdMs)) return createdAt;

  const seconds = (nowMs - createdMs) / 1000;
  if (seconds < JUST_NOW_SECS) return 'Just now';
  if (seconds < HOUR_SECS) return `${Math.floor(seconds / MINUTE_SECS)}m ago`;
  if (seconds < DAY_SECS) return `${Math.floor(seconds / HOUR_SECS)}h ago`;
  return formatDate(createdMs);
}

/** Minutes and seconds, as in 01:05. */
export function formatPlaybackTime(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return [Math.floor(seconds / MINUTE_SECS), seconds % MINUTE_SECS]
    .map((part) => String(part).padStart(2, '0'))
    .join(':');
}
