import { PILL_SIZES } from '../../shared/hud-designs';
import { HudDesignPicker } from '../controls/HudDesignPicker';
import { Card } from '../controls/layout';
import { Segmented } from '../controls/Segmented';
import { SwitchRow } from '../controls/Switch';
import type { ConfigProps } from '../core-state';
import { bindings } from './bindings';

const POSITIONS = [
  { value: 'top_center', label: 'Top' },
  { value: 'bottom_center', label: 'Bottom' },
  { value: 'bottom_right', label: 'Corner' },
] as const;

export function HudCard(props: ConfigProps) {
  const bind = bindings(props);
  const placement = (
    <div class="hud-placement">
      <Segmented label="Pill size" choices={PILL_SIZES} {...bind.choice('pillSize')} />
      <Segmented label="Pill position" choices={POSITIONS} {...bind.choice('pillPosition')} />
    </div>
  );
  return (
    <Card title="Floating HUD" aside={placement} roomy>
      <HudDesignPicker value={props.config.hudStyle} onSelect={bind.setter('hudStyle')} />
      <div class="hud-docking">
        <SwitchRow label="Keep idle pill docked" {...bind.flag('keepIdlePillDocked')} />
      </div>
    </Card>
  );
}
