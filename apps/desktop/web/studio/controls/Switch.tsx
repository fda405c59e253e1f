import type { LucideIcon } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { classes } from '../../shared/classes';

interface SwitchProps {
  label: string;
  on: boolean;
  onChange: (on: boolean) => void;
}

export function Switch({ label, on, onChange }: SwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      class={classes('switch', on && 'on')}
      aria-label={label}
      aria-checked={on}
      onClick={() => onChange(!on)}
    >
      <span class="switch-thumb" />
    </button>
  );
}

interface RowProps {
  label: string;
  icon?: LucideIcon;
}

/** A label at the left and its control at the right. */
export function ControlRow(props: RowProps & { children: ComponentChildren }) {
  const { label, icon: Icon, children } = props;
  return (
    <div class="switch-row">
      <div class="icon-label">
        {Icon && <Icon size={14} strokeWidth={1.85} class="ink-secondary" />}
        <span class="switch-label">{label}</span>
      </div>
      {children}
    </div>
  );
}

export function SwitchRow({ icon, ...control }: SwitchProps & RowProps) {
  return (
    <ControlRow label={control.label} icon={icon}>
      <Switch {...control} />
    </ControlRow>
  );
}
