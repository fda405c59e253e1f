// The preview's state. It survives a reload in localStorage, and a broadcast channel keeps the
// studio and the overlay in step when both are open.

import { idleHudState, UiDefaultConfig } from '../defaults';
import type {
  AppConfig,
  HydrogenStatus,
  UiAudioLevels,
  UiHudState,
  UiKeyPool,
  VaultEntry,
} from '../types';
import { demoRecordings, demoSlots } from './demo-data';

const STORAGE_KEY = 'mirel_browser_preview_v5';
const CHANNEL_NAME = 'mirel-preview-bus';

interface PreviewState {
  config: AppConfig;
  keyPool: UiKeyPool;
  vault: VaultEntry[];
  hud: UiHudState;
}

export interface PreviewEvents {
  hud: UiHudState;
  levels: UiAudioLevels;
  vault: VaultEntry[];
  keys: UiKeyPool;
  config: AppConfig;
  hydrogen: HydrogenStatus;
}

export type EventKind = keyof PreviewEvents;
export type Listener<Kind extends EventKind> = (payload: PreviewEvents[Kind]) => void;

/** The member of the state that an event replaces. The other events are only passed on. */
const MEMBER_OF: Partial<Record<EventKind, keyof PreviewState>> = {
  hud: 'hud',
  vault: 'vault',
  keys: 'keyPool',
  config: 'config',
};

function readStored(): Partial<PreviewState> | null {
  try {
    return JSON.parse(localStorage.getItem(STORAGE_KEY) ?? 'null');
  } catch {
    return null;
  }
}

function loadState(): PreviewState {
  const { config, keyPool, vault, hud } = readStored() ?? {};
  if (!config || !Array.isArray(keyPool?.slots) || !Array.isArray(vault)) {
    return {
      config: UiDefaultConfig,
      keyPool: { strategy: 'priority', slots: demoSlots() },
      vault: demoRecordings(),
      hud: idleHudState(),
    };
  }
  const hydrogenVocab = { ...UiDefaultConfig.hydrogenVocab, ...config.hydrogenVocab };
  return {
    config: { ...UiDefaultConfig, ...config, hydrogenVocab },
    keyPool,
    vault,
    hud: hud ?? idleHudState(config.transcriptionMode),
  };
}

export class PreviewStore {
  state: Readonly<PreviewState> = loadState();

  private readonly listeners = new Map<EventKind, Set<Listener<any>>>();
  private readonly channel =
    typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL_NAME);

  constructor() {
    this.channel?.addEventListener('message', ({ data }) => {
      if (!data?.kind) return;
      this.adopt(data.kind, data.payload);
      this.notify(data.kind, data.payload);
    });
  }

  /** Answers with a function that removes the listener. */
  on<Kind extends EventKind>(kind: Kind, listener: Listener<Kind>): () => void {
    const listeners = this.listeners.get(kind) ?? new Set();
    this.listeners.set(kind, listeners.add(listener));
    return () => void listeners.delete(listener);
  }

  /** Makes a change of this page known to storage, the other page and the listeners. */
  persistAndEmit<Kind extends EventKind>(kind: Kind, payload: PreviewEvents[Kind]): void {
    if (this.adopt(kind, payload)) this.persist();
    this.channel?.postMessage({ kind, payload });
    this.notify(kind, payload);
  }

  close(): void {
    this.channel?.close();
  }

  /** Whether the event changed the state. */
  private adopt(kind: EventKind, payload: unknown): boolean {
    const member = MEMBER_OF[kind];
    if (member) this.state = { ...this.state, [member]: payload };
    return member !== undefined;
  }

  private notify(kind: EventKind, payload: unknown): void {
    this.listeners.get(kind)?.forEach((listener) => listener(payload));
  }

  private persist(): void {
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(this.state));
    } catch {
      // Without storage the preview still works until the page is closed.
    }
  }
}
