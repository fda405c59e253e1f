import {
  AudioWaveform,
  BookOpenText,
  KeyRound,
  LayoutGrid,
  Monitor,
  Moon,
  Settings2,
  Sun,
} from 'lucide-preact';
import { classes } from '../shared/classes';
import { BrandTitle } from './controls/BrandTitle';
import type { ConfigProps } from './core-state';
import { modeLabel } from './modes';

const VIEWS = [
  { id: 'overview', label: 'Overview', Icon: LayoutGrid },
  { id: 'vault', label: 'Audio Vault', Icon: AudioWaveform },
  { id: 'keys', label: 'API Key Pool', Icon: KeyRound },
  { id: 'dictionary', label: 'Dictionary', Icon: BookOpenText },
  { id: 'settings', label: 'Settings', Icon: Settings2 },
] as const;

export type ViewId = (typeof VIEWS)[number]['id'];

const THEMES = [
  { theme: 'light', label: 'Light', Icon: Sun },
  { theme: 'dark', label: 'Dark', Icon: Moon },
  { theme: 'system', label: 'Auto', Icon: Monitor },
] as const;

interface NavigationProps {
  view: ViewId;
  onNavigate: (view: ViewId) => void;
}

interface ModePillProps extends ConfigProps {
  /** Whether there is a key to dictate with. */
  online: boolean;
}

function Brand() {
  return (
    <div class="brand-header">
      <div class="brand-mark">
        <svg width="18" height="18" viewBox="0 0 24 24" fill="currentColor" aria-hidden="true">
          <rect x="3" y="9" width="2.8" height="6" rx="1.4" opacity="0.72" />
          <rect x="8" y="4.5" width="2.8" height="15" rx="1.4" class="ink-vermilion" />
          <rect x="13" y="7" width="2.8" height="10" rx="1.4" />
          <rect x="18" y="9.5" width="2.8" height="5" rx="1.4" opacity="0.72" />
        </svg>
      </div>
      <BrandTitle />
    </div>
  );
}

function Navigation({ view, onNavigate }: NavigationProps) {
  return (
    <nav class="nav-list" aria-label="Vendaro Navigation">
      {VIEWS.map(({ id, label, Icon }) => (
        <button
          type="button"
          class={classes('nav-item', id === view && 'active')}
          aria-current={id === view ? 'page' : undefined}
          onClick={() => onNavigate(id)}
        >
          <Icon size={15} strokeWidth={1.85} class="nav-icon" />
          <span class="nav-label">{label}</span>
        </button>
      ))}
    </nav>
  );
}

function ThemeSwitcher({ config, onUpdateConfig }: ConfigProps) {
  return (
    <div class="theme-switcher" role="group" aria-label="Theme switcher">
      {THEMES.map(({ theme, label, Icon }) => (
        <button
          type="button"
          class={classes('theme-btn', theme === config.theme && 'active')}
          title={`Theme: ${label}`}
          aria-label={`Theme: ${label}`}
          aria-pressed={theme === config.theme}
          onClick={() => onUpdateConfig({ ...config, theme })}
        >
          <Icon size={12} />
        </button>
      ))}
    </div>
  );
}

function ModePill({ online, config, onUpdateConfig }: ModePillProps) {
  const otherMode = config.transcriptionMode === 'SMART' ? 'VERBATIM' : 'SMART';
  return (
    <button
      type="button"
      class={classes('status-mode-pill', online ? 'online' : 'offline')}
      title={`${online ? 'Online' : 'Offline'} · Click to switch formatting`}
      onClick={() => onUpdateConfig({ ...config, transcriptionMode: otherMode })}
    >
      <span class="status-mode-label">{modeLabel(config.transcriptionMode)}</span>
    </button>
  );
}

export function Sidebar(props: NavigationProps & ModePillProps) {
  return (
    <aside class="studio-sidebar">
      <div class="sidebar-top">
        <Brand />
        <Navigation {...props} />
      </div>
      <div class="sidebar-footer">
        <ThemeSwitcher {...props} />
        <ModePill {...props} />
      </div>
    </aside>
  );
}
