// The icons that the core has cached of the applications dictated into.

import { useEffect, useState } from 'preact/hooks';
import { BackendBridge } from '../../shared/bridge';
import type { AppIconsMap, VaultEntry } from '../../shared/types';

const MAX_KEY_LENGTH = 48;

/** The key under which the core files an icon by program name, from "Code.exe — a title". */
export function processIconKey(label: string | null): string | null {
  const program = (label ?? '').replace(/[—(].*/s, '').trim();
  const name = program
    .toLowerCase()
    .replace(/\.exe$/, '')
    .replace(/[^a-z0-9_-]+/g, '_')
    .replace(/^_+|_+$/g, '')
    .slice(0, MAX_KEY_LENGTH);
  return name ? `proc_${name}` : null;
}

export function resolveEntryIcon(entry: VaultEntry, icons: AppIconsMap): string | undefined {
  const iconOf = (key?: string | null) => (key ? icons[key] : undefined);
  return iconOf(entry.targetAppIcon) ?? iconOf(processIconKey(entry.targetApp));
}

/** Fetched again when the number of recordings changes, as a new one may bring a new icon. */
export function useAppIcons(recordingCount: number): AppIconsMap {
  const [icons, setIcons] = useState<AppIconsMap>({});
  useEffect(() => {
    let wanted = true;
    void BackendBridge.getAppIconsMap().then((fetched) => wanted && setIcons(fetched));
    return () => {
      wanted = false;
    };
  }, [recordingCount]);
  return icons;
}
