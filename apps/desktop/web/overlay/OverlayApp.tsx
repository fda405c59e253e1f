import { useLayoutEffect, useState } from 'preact/hooks';
import { BackendBridge, isShell } from '../shared/bridge';
import { idleHudState, SILENCE, UiDefaultConfig } from '../shared/defaults';
import type { HudStyle } from '../shared/hud-designs';
import { useCoreConnection } from '../shared/hooks';
import type { AppTheme, PillSize, UiHudState } from '../shared/types';
import { Pill } from './Pill';
import { PreviewToolbar } from './PreviewToolbar';

function applyOverlayTheme(theme: AppTheme): void {
  const { dataset } = document.documentElement;
  if (theme === 'system') delete dataset.theme;
  else dataset.theme = theme;
}

/** The overlay window's page: the pill, and in a plain browser a toolbar for trying it out. */
export function OverlayApp() {
  const [config, setConfig] = useState(UiDefaultConfig);
  const [announcedHud, setHud] = useState<UiHudState>();
  const [levels, setLevels] = useState(SILENCE);
  const [designOverride, setDesignOverride] = useState<HudStyle>();
  const [sizeOverride, setSizeOverride] = useState<PillSize>();

  useCoreConnection(async () => {
    const snapshot = await BackendBridge.getSnapshot();
    setConfig(snapshot.config);
    // An event may have overtaken the snapshot.
    setHud((announced) => announced ?? snapshot.hud);
  }, [
    () => BackendBridge.onHud(setHud),
    () => BackendBridge.onLevels(setLevels),
    () => BackendBridge.onConfig((next) => next && setConfig(next)),
  ]);

  useLayoutEffect(() => applyOverlayTheme(config.theme), [config.theme]);

  const isPreview = !isShell();
  const hud = announcedHud ?? idleHudState();
  const design = designOverride ?? config.hudStyle;
  const size = sizeOverride ?? config.pillSize;
  return (
    <div class="overlay-stage" data-preview={String(isPreview)}>
      <Pill status={hud.status} message={hud.message} design={design} size={size} levels={levels} />
      {isPreview && (
        <PreviewToolbar
          status={hud.status}
          design={design}
          size={size}
          onDesign={setDesignOverride}
          onSize={setSizeOverride}
        />
      )}
    </div>
  );
}
