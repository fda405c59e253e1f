import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { isUsable } from '../shared/key-slots';
import { followShadows, paintShadows } from './cast-shadow';
import { useCoreState } from './core-state';
import { DictionaryView } from './dictionary/DictionaryView';
import { ApiKeyPoolView } from './keys/ApiKeyPoolView';
import { NoticeBanner, useNotice } from './Notice';
import { OverviewView } from './overview/OverviewView';
import { SettingsView } from './settings/SettingsView';
import { Sidebar, type ViewId } from './Sidebar';
import { AudioVaultView } from './vault/AudioVaultView';

/** The studio window's page: the sidebar, the chosen view and the notice. */
export function StudioApp() {
  const [view, setView] = useState<ViewId>('overview');
  const [notice, onToast] = useNotice();
  const { state, loaded, replace, refresh, onUpdateConfig, onVaultChange } = useCoreState(onToast);
  const { config, keyPool, vault, hud, microphones, avgRttMs } = state;
  const main = useRef<HTMLElement>(null);

  useLayoutEffect(() => {
    document.documentElement.dataset.theme = config.theme;
    paintShadows();
  }, [config.theme]);
  useEffect(followShadows, []);

  // A view opens at its top. The first one already is there, and scrolling it would make WebKit
  // lay the whole page out while it is still being built, which costs a noticeable part of start-up.
  const scrolledFor = useRef(view);
  useLayoutEffect(() => {
    if (scrolledFor.current === view) return;
    scrolledFor.current = view;
    main.current?.scrollTo({ top: 0, behavior: 'instant' });
  }, [view]);

  function renderView() {
    switch (view) {
      case 'overview':
        return (
          <OverviewView {...{ config, keyPool, vault, hud, avgRttMs, onUpdateConfig, onToast }} />
        );
      case 'vault':
        return <AudioVaultView {...{ vault, onVaultChange, onToast }} />;
      case 'keys':
        return (
          <ApiKeyPoolView
            {...{ keyPool, onToast }}
            onKeysChange={(keyPool) => replace({ keyPool })}
            onRefresh={refresh}
          />
        );
      case 'dictionary':
        return <DictionaryView {...{ config, onUpdateConfig }} />;
      case 'settings':
        return (
          <SettingsView
            {...{ config, microphones, onUpdateConfig, onToast }}
            onMicrophonesChange={(microphones) => replace({ microphones })}
          />
        );
    }
  }

  // The HUD state changes with every word spoken, and only the Overview shows it. A notice counts
  // because it may mean a refused edit, whose field has to go back to the held value.
  const shownHud = view === 'overview' ? hud : null;
  const inputs = [view, config, keyPool, vault, shownHud, microphones, avgRttMs, notice];
  const content = useMemo(renderView, inputs);

  // Nothing is drawn before the first fetch has ended. A studio drawn with the defaults would be laid
  // out and drawn again a moment later, and even the sidebar alone costs the web view a frame that
  // the answers to both pages' first calls wait behind.
  if (!loaded) return null;
  return (
    <div class="studio-shell">
      <Sidebar
        view={view}
        onNavigate={setView}
        online={keyPool.slots.some(isUsable)}
        config={config}
        onUpdateConfig={onUpdateConfig}
      />
      <main ref={main} class="studio-main">
        {content}
      </main>
      {notice && <NoticeBanner {...notice} />}
    </div>
  );
}
