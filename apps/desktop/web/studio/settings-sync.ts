// Keeps the settings on the page in step with the core's.
//
// An edit shows at once and is saved behind the scenes. What the core says about a save arrives
// twice, as an answer and as an event, in either order and perhaps after the user has typed on.
// Neither may undo a newer edit, while changes made elsewhere (learned terms, the tray) must show.

import { errorText } from '../shared/errors';
import { normalizeConfig } from '../shared/normalize';
import type { AppConfig } from '../shared/types';

interface SettingsSyncPorts {
  save(config: AppConfig): Promise<AppConfig>;
  show(config: AppConfig): void;
  onSaveFailed(reason: string): void;
}

const fingerprint = (config: AppConfig) => JSON.stringify(config);

export class SettingsSync {
  /** Until the core's settings arrive the page holds samples, which must not be saved. */
  private notLoadedReason: string | null = 'Settings have not loaded yet';
  private failedFetch = false;
  private editCount = 0;
  private unsent: AppConfig | null = null;
  private saving: Promise<void> | null = null;
  private eventsDuringSave: AppConfig[] = [];
  /** Fingerprints of the saves that were answered but whose event is still to come. */
  private awaitedEchoes: string[] = [];
  private shownFingerprint: string | null = null;

  constructor(private readonly ports: SettingsSyncPorts) {}

  /** Asking for the core's settings failed, and nothing has brought them since. */
  get fetchFailed(): boolean {
    return this.failedFetch;
  }

  /** Settles when the edit has been saved or has failed to be. Never rejects. */
  async edit(next: AppConfig): Promise<void> {
    if (this.notLoadedReason) return this.ports.onSaveFailed(this.notLoadedReason);
    this.editCount += 1;
    this.unsent = next;
    this.display(next);
    await (this.saving ??= this.saveUntilCaughtUp());
  }

  receiveEvent(config: AppConfig): void {
    const echo = this.awaitedEchoes.indexOf(fingerprint(config));
    if (echo >= 0) this.awaitedEchoes.splice(0, echo + 1);
    else if (this.saving) this.eventsDuringSave.push(config);
    else this.adopt(config);
  }

  /** Adopts the settings that `fetching` brings, unless an edit may have overtaken them. */
  async receiveFetched(fetching: Promise<AppConfig>): Promise<void> {
    const editsBefore = this.saving ? null : this.editCount;
    try {
      const config = await fetching;
      if (this.editCount === editsBefore) this.adopt(config);
    } catch (error) {
      this.notLoadedReason &&= `Settings could not be loaded (${errorText(error)})`;
      this.failedFetch = this.notLoadedReason !== null;
    }
  }

  private adopt(config: AppConfig): void {
    this.notLoadedReason = null;
    this.failedFetch = false;
    this.awaitedEchoes = [];
    this.display(config);
  }

  // Settings shown again unchanged would cost the studio a whole render of its page, and the answer
  // to a save is nearly always the edit that was shown already.
  private display(config: AppConfig): void {
    const shown = fingerprint(config);
    if (shown === this.shownFingerprint) return;
    this.shownFingerprint = shown;
    this.ports.show(config);
  }

  /** One save at a time, since the core may run two commands in either order. */
  private async saveUntilCaughtUp(): Promise<void> {
    while (this.unsent) {
      const config = this.unsent;
      this.unsent = null;
      this.eventsDuringSave = [];
      try {
        this.settle(normalizeConfig(await this.ports.save(config)));
      } catch (error) {
        this.ports.onSaveFailed(errorText(error));
      }
    }
    this.saving = null;
  }

  private settle(stored: AppConfig): void {
    const echoed = this.eventsDuringSave.map(fingerprint).includes(fingerprint(stored));
    if (!echoed) this.awaitedEchoes.push(fingerprint(stored));
    // Events keep their order, so one that followed the echo is newer than the answer.
    if (!this.unsent) this.display(echoed ? this.eventsDuringSave.at(-1)! : stored);
  }
}
