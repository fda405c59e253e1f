import { Volume2 } from 'lucide-preact';
import { Card, Field } from '../controls/layout';
import { Segmented } from '../controls/Segmented';
import { Select } from '../controls/Select';
import { SwitchRow } from '../controls/Switch';
import type { ConfigProps } from '../core-state';
import type { OnToast } from '../Notice';
import { BackupLine } from './BackupLine';
import { bindings } from './bindings';

const THEMES = [
  { value: 'system', label: 'System' },
  { value: 'light', label: 'Light' },
  { value: 'dark', label: 'Dark' },
] as const;

const USUAL_RETENTION_DAYS = [7, 30, 90];

/** An imported file may hold any number of days, which then gets a choice of its own. */
function retentionChoices(storedDays: number) {
  const limited = [...new Set([...USUAL_RETENTION_DAYS, storedDays])]
    .filter((days) => days > 0)
    .sort((a, b) => a - b)
    .map((days) => ({ value: String(days), label: days === 1 ? '1 day' : `${days} days` }));
  return [...limited, { value: '0', label: 'Keep forever' }];
}

export function BehaviourCard(props: ConfigProps & { onToast: OnToast }) {
  const bind = bindings(props);
  const retentionDays = props.config.audioVaultRetentionDays;
  return (
    <Card>
      <div class="setting-grid">
        <Field label="Theme">
          <Segmented label="Appearance theme" choices={THEMES} {...bind.choice('theme')} />
        </Field>
        <Field label="Vault Retention">
          <Select
            label="Audio Vault retention"
            choices={retentionChoices(retentionDays)}
            value={String(retentionDays)}
            onChoose={(days) => bind.setter('audioVaultRetentionDays')(Number(days))}
          />
        </Field>
      </div>
      <SwitchRow label="Dictation sounds" icon={Volume2} {...bind.flag('soundEffectsEnabled')} />
      <SwitchRow label="Launch at startup" {...bind.flag('launchAtStartup')} />
      <SwitchRow label="Restore clipboard after paste" {...bind.flag('restoreClipboard')} />
      <BackupLine {...props} />
    </Card>
  );
}
