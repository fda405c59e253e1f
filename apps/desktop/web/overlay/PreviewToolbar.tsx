import { BackendBridge } from '../shared/bridge';
import { classes } from '../shared/classes';
import { HudDesigns, PILL_SIZES, type HudStyle } from '../shared/hud-designs';
import { ignoreFailure } from '../shared/errors';
import type { HudStatus, PillSize } from '../shared/types';

const PreviewStatuses = [
  { value: 'idle', label: 'Idle' },
  { value: 'listening', label: 'Listening' },
  { value: 'processing', label: 'Processing' },
  { value: 'inserted', label: 'Inserted' },
  { value: 'copied_fallback', label: 'Copied' },
  { value: 'error', label: 'Error' },
] as const;

const PreviewDesigns = HudDesigns.map(({ id, label }) => ({ value: id, label }));

function chips<T>(
  options: readonly { value: T; label: string }[],
  current: T,
  onChoose: (value: T) => void,
) {
  return options.map(({ value, label }) => (
    <button
      type="button"
      class={classes('preview-chip', value === current && 'active')}
      onClick={() => onChoose(value)}
    >
      {label}
    </button>
  ));
}

function simulate(status: HudStatus): void {
  ignoreFailure(BackendBridge.simulateHudState({ status }));
}

interface PreviewToolbarProps {
  status: HudStatus;
  design: HudStyle;
  size: PillSize;
  onDesign: (design: HudStyle) => void;
  onSize: (size: PillSize) => void;
}

export function PreviewToolbar({ status, design, size, onDesign, onSize }: PreviewToolbarProps) {
  return (
    <div class="preview-toolbar" role="group" aria-label="HUD design preview">
      <div class="preview-group">
        {chips(PILL_SIZES, size, onSize)}
        <span class="preview-sep" />
        {chips(PreviewStatuses, status, simulate)}
      </div>
      <div class="preview-group">{chips(PreviewDesigns, design, onDesign)}</div>
    </div>
  );
}
