import { useMemo } from 'preact/hooks';
import { classes } from '../../shared/classes';
import { isHealthy, KEY_SLOT_COUNT } from '../../shared/key-slots';
import { sum } from '../../shared/numbers';
import type { ApiKeySlotView, VaultEntry } from '../../shared/types';
import { castShadow } from '../cast-shadow';

function totalsOf(vault: VaultEntry[]) {
  return {
    words: sum(vault.map((entry) => entry.wordCount ?? 0)).toLocaleString(),
    minutes: (sum(vault.map((entry) => entry.durationMs)) / 60_000).toFixed(1),
  };
}

function Metric({ label, value, mono }: { label: string; value: string; mono?: boolean }) {
  return (
    <div class="metric-cell">
      <span class="metric-label">{label}</span>
      <span class={classes('metric-value', mono && 'mono')}>{value}</span>
    </div>
  );
}

interface MetricsBarProps {
  vault: VaultEntry[];
  slots: ApiKeySlotView[];
  avgRttMs: number | null;
}

export function MetricsBar({ vault, slots, avgRttMs }: MetricsBarProps) {
  const { words, minutes } = useMemo(() => totalsOf(vault), [vault]);
  const healthyKeys = slots.filter(isHealthy).length;
  return (
    <div ref={castShadow} class="metrics-bar metrics-clean">
      <Metric label="Words" value={words} />
      <Metric label="Avg RTT" value={avgRttMs === null ? '—' : `${avgRttMs} ms`} mono />
      <Metric label="Recordings" value={`${vault.length} / ${minutes}m`} mono />
      <Metric label="Active Keys" value={`${healthyKeys} / ${KEY_SLOT_COUNT}`} mono />
    </div>
  );
}
