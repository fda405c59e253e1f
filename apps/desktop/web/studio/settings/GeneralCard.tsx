import { RefreshCw } from 'lucide-preact';
import { BackendBridge } from '../../shared/bridge';
import type { MicrophoneInfo } from '../../shared/types';
import { IconButton } from '../controls/IconButton';
import { Card, Field } from '../controls/layout';
import { Segmented } from '../controls/Segmented';
import { Select } from '../controls/Select';
import type { ConfigProps } from '../core-state';
import { useBusy } from '../hooks';
import { reportingFailure, type OnToast } from '../Notice';
import { bindings } from './bindings';

const MODES = [
  { value: 'SMART', label: 'Smart Format' },
  { value: 'VERBATIM', label: 'Verbatim' },
] as const;

const microphoneChoices = (microphones: MicrophoneInfo[]) => [
  { value: '', label: 'System Default' },
  ...microphones
    .filter(({ id }) => id !== 'default')
    .map(({ id, name }) => ({ value: id, label: name })),
];

export interface GeneralCardProps extends ConfigProps {
  microphones: MicrophoneInfo[];
  onMicrophonesChange: (microphones: MicrophoneInfo[]) => void;
  onToast: OnToast;
}

export function GeneralCard(props: GeneralCardProps) {
  const { config, microphones, onMicrophonesChange, onToast } = props;
  const bind = bindings(props);
  const [refreshing, whileRefreshing] = useBusy<true>();

  const refreshMicrophones = () =>
    reportingFailure(onToast, 'Microphone error', () =>
      whileRefreshing(true, () => BackendBridge.listMicrophones().then(onMicrophonesChange)),
    );

  return (
    <Card>
      <div class="setting-grid">
        <Field label="Formatting">
          <Segmented
            label="Formatting mode"
            choices={MODES}
            {...bind.choice('transcriptionMode')}
          />
        </Field>
        <Field label="Microphone">
          <div class="microphone-row">
            <Select
              label="Microphone device"
              choices={microphoneChoices(microphones)}
              value={config.microphoneDevice ?? ''}
              onChoose={(id) => bind.setter('microphoneDevice')(id || null)}
            />
            <IconButton
              label="Refresh microphones"
              icon={RefreshCw}
              size={13}
              busy={!!refreshing}
              onClick={refreshMicrophones}
            />
          </div>
        </Field>
      </div>
    </Card>
  );
}
