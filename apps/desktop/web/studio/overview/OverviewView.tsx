import { useCallback } from 'preact/hooks';
import { HudDesignPicker } from '../controls/HudDesignPicker';
import { useLatest } from '../../shared/hooks';
import type { HudStyle } from '../../shared/hud-designs';
import { isUsable } from '../../shared/key-slots';
import type { AppConfig, UiHudState, UiKeyPool, VaultEntry } from '../../shared/types';
import { Card, MonoBadge, Page } from '../controls/layout';
import type { ConfigProps } from '../core-state';
import type { OnToast } from '../Notice';
import { DictationButtons } from './DictationButtons';
import { LivePad } from './LivePad';
import { MetricsBar } from './MetricsBar';

function SummaryBar({ config }: { config: AppConfig }) {
  const days = config.audioVaultRetentionDays;
  return (
    <div class="mini-summary-bar">
      <div class="mini-summary-group">
        <span>
          Push-to-Talk <kbd class="kbd">{config.pushToTalkShortcut}</kbd>
        </span>
        <span>
          Hands-Free <kbd class="kbd">{config.toggleShortcut}</kbd>
        </span>
        <span>
          Cancel <kbd class="kbd">Esc</kbd>
        </span>
      </div>
      <div class="mini-summary-group">
        <MonoBadge>Startup: {config.launchAtStartup ? 'On' : 'Off'}</MonoBadge>
        <MonoBadge>Vault: {days === 0 ? 'Forever' : `${days}d`}</MonoBadge>
      </div>
    </div>
  );
}

interface OverviewViewProps extends ConfigProps {
  keyPool: UiKeyPool;
  vault: VaultEntry[];
  hud: UiHudState;
  avgRttMs: number | null;
  onToast: OnToast;
}

export function OverviewView(props: OverviewViewProps) {
  const { config, keyPool, vault, hud, avgRttMs, onUpdateConfig, onToast } = props;
  const active = hud.status === 'listening' || hud.status === 'connecting';
  const busy = hud.status === 'processing' || hud.status === 'recovering';
  const hasKey = keyPool.slots.some(isUsable);
  // The same function throughout, so that the picker is not drawn again for each step of a
  // dictation; it reads the settings of the moment it is used.
  const latest = useLatest({ config, onUpdateConfig });
  const onDesignSelect = useCallback((hudStyle: HudStyle) => {
    const { config, onUpdateConfig } = latest.current;
    return onUpdateConfig({ ...config, hudStyle });
  }, []);
  return (
    <Page title="Overview" actions={<DictationButtons {...{ active, busy, hasKey, onToast }} />}>
      <MetricsBar vault={vault} slots={keyPool.slots} avgRttMs={avgRttMs} />
      <LivePad
        text={(hud.finalText || hud.interimText).trim()}
        active={active}
        mode={config.transcriptionMode}
        onModeChange={(transcriptionMode) => onUpdateConfig({ ...config, transcriptionMode })}
      />
      <Card title="Pill Design">
        <HudDesignPicker value={config.hudStyle} onSelect={onDesignSelect} />
      </Card>
      <SummaryBar config={config} />
    </Page>
  );
}
