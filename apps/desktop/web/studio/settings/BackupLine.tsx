import { Download, Upload } from 'lucide-preact';
import { useRef } from 'preact/hooks';
import { BackendBridge } from '../../shared/bridge';
import { normalizeConfig } from '../../shared/normalize';
import type { ConfigProps } from '../core-state';
import { reportingFailure, type OnToast } from '../Notice';

/** WebKit reads a download's data only after the click has been handled. */
const DOWNLOAD_START_MS = 10_000;

function downloadJson(fileName: string, value: unknown): void {
  const file = new Blob([JSON.stringify(value, null, 2)], { type: 'application/json' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), DOWNLOAD_START_MS);
}

async function exportSettings(): Promise<void> {
  const utcDate = new Date().toISOString().slice(0, 10);
  downloadJson(`mirel-config-${utcDate}.json`, await BackendBridge.exportPortableConfig());
}

export function BackupLine({ onUpdateConfig, onToast }: ConfigProps & { onToast: OnToast }) {
  const chooser = useRef<HTMLInputElement>(null);

  async function importChosenFile(input: HTMLInputElement): Promise<void> {
    const file = input.files?.[0];
    if (!file) return;
    await reportingFailure(onToast, 'Invalid config JSON', async () => {
      const applied = await BackendBridge.importPortableConfig(await file.text());
      await onUpdateConfig(normalizeConfig(applied));
      onToast('Configuration imported');
    });
    // Otherwise choosing the same file again would not count as a change.
    input.value = '';
  }

  return (
    <div class="backup-line">
      <span>Backup config</span>
      <div class="backup-actions">
        <button
          type="button"
          class="btn btn-sm"
          onClick={() => reportingFailure(onToast, 'Export failed', exportSettings)}
        >
          <Download size={13} strokeWidth={1.85} />
          Export
        </button>
        <button type="button" class="btn btn-sm" onClick={() => chooser.current?.click()}>
          <Upload size={13} strokeWidth={1.85} />
          Import
        </button>
        <input
          ref={chooser}
          type="file"
          accept=".json,application/json"
          hidden
          onChange={(event) => importChosenFile(event.currentTarget)}
        />
      </div>
    </div>
  );
}
