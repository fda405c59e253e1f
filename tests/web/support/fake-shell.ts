// Plays the desktop shell and the core for a page in the browser: it injects the page bridge,
// records the commands, answers them as a test arranges and sends events.

import type { Page } from 'playwright-core';
import type { PageBridge } from '@web/shared/bridge';
import { UiDefaultConfig } from '@web/shared/defaults';
import type { AppConfig, UiSnapshot } from '@web/shared/types';

type Handler = (args: any) => unknown;
type Outcome = { value?: unknown; error?: string };

export interface CoreSetup extends Partial<Omit<UiSnapshot, 'config'>> {
  config?: Partial<AppConfig>;
  commands?: Record<string, Handler>;
}

declare global {
  interface Window {
    runCommand(command: string, args: object): Promise<Outcome>;
    eventListeners: Map<string, (payload: unknown) => void>;
  }
}

/** Runs in the page, before its scripts. */
function injectBridge() {
  const callbacks: ((payload: unknown) => void)[] = [];
  // As the desktop shell does, in two pieces, so that every page reads a long one as it comes.
  const inPieces = (callback: (piece: string, more: boolean) => void) => (payload: unknown) => {
    const text = JSON.stringify(payload);
    const half = Math.ceil(text.length / 2);
    callback(text.slice(0, half), true);
    callback(text.slice(half), false);
  };
  window.eventListeners = new Map();
  window.__MIREL_BRIDGE__ = {
    async invoke(command, args) {
      const { value, error } = await window.runCommand(command, args);
      if (error !== undefined) throw error;
      return value;
    },
    registerCallback: (callback, options) =>
      callbacks.push(options?.asPieces ? inPieces(callback) : callback) - 1,
    async listen(event, callbackId) {
      window.eventListeners.set(event, callbacks[callbackId]!);
      return callbackId;
    },
    unlisten: async (event) => void window.eventListeners.delete(event),
  } satisfies PageBridge;
}

/** A command that fails the way the core's do, with plain text. */
export const failsWith = (text: string) => () => Promise.reject(text);

export class FakeShell {
  /** A command without a handler answers null. */
  readonly commands: Record<string, Handler>;
  config: AppConfig;
  private readonly calls: { command: string; args: any }[] = [];

  constructor(
    private readonly page: Page,
    { config, commands, ...snapshot }: CoreSetup,
  ) {
    this.config = { ...UiDefaultConfig, ...config };
    this.commands = {
      get_app_snapshot: () => ({ ...snapshot, config: this.config }),
      get_app_icons_map: () => ({}),
      save_config: ({ config }) => this.store(config),
      ...commands,
    };
  }

  /** Settles once the page listens for events and has asked for its snapshot. */
  async open(url: string): Promise<void> {
    await this.page.exposeFunction('runCommand', this.run.bind(this));
    await this.page.addInitScript(injectBridge);
    await this.page.goto(url);
    while (this.sent('get_app_snapshot').length === 0) await this.delivered();
    await this.delivered();
  }

  /** The arguments of every call of that command so far. */
  sent(command: string): any[] {
    return this.calls.filter((call) => call.command === command).map(({ args }) => args);
  }

  /** Settles once the page has drawn what follows from the event. */
  async emit(name: string, payload: unknown): Promise<void> {
    await this.page.evaluate(([event, payload]) => window.eventListeners.get(event)!(payload), [
      `mirel://${name}`,
      payload,
    ] as const);
  }

  /** Settles once the page has every answer given so far, since answers keep their order. */
  async delivered(): Promise<void> {
    await this.page.evaluate(() => window.runCommand('ping', {}));
  }

  /** Stores settings as the core does: the event goes out ahead of the answer. */
  async store(config: AppConfig): Promise<AppConfig> {
    this.config = config;
    await this.emit('config-updated', config);
    return config;
  }

  private async run(command: string, args: object): Promise<Outcome> {
    this.calls.push({ command, args });
    try {
      return { value: (await this.commands[command]?.(args)) ?? null };
    } catch (error) {
      return { error: String(error) };
    }
  }
}
