import { Mic, Radio, RotateCcw } from 'lucide-preact';
import { classes } from '../../shared/classes';
import { UiDefaultConfig } from '../../shared/defaults';
import { Card } from '../controls/layout';
import { ControlRow } from '../controls/Switch';
import type { ConfigProps } from '../core-state';
import type { OnToast } from '../Notice';
import { useHotkeyCapture } from './hotkey-capture';

const HOTKEYS = [
  {
    member: 'pushToTalkShortcut',
    rival: 'toggleShortcut',
    label: 'Push to Talk',
    icon: Mic,
    prompt: 'Press key…',
  },
  {
    member: 'toggleShortcut',
    rival: 'pushToTalkShortcut',
    label: 'Hands-Free',
    icon: Radio,
    prompt: 'Press keys…',
  },
] as const;

type Hotkey = (typeof HOTKEYS)[number];

function ResetButton({ hotkey, onReset }: { hotkey: Hotkey; onReset: (text: string) => void }) {
  const text = UiDefaultConfig[hotkey.member];
  return (
    <button
      type="button"
      class="btn btn-xs btn-ghost"
      title={`Reset to ${text}`}
      aria-label={`Reset ${hotkey.label} to ${text}`}
      onClick={() => onReset(text)}
    >
      <RotateCcw size={12} />
    </button>
  );
}

export function HotkeysCard({
  config,
  onUpdateConfig,
  onToast,
}: ConfigProps & { onToast: OnToast }) {
  const save = ({ member }: Hotkey, text: string) => onUpdateConfig({ ...config, [member]: text });

  const capture = useHotkeyCapture<Hotkey>((hotkey, text) => {
    const taken = text.toLowerCase() === config[hotkey.rival].trim().toLowerCase();
    if (taken) onToast('Push-to-Talk and Hands-Free hotkeys must be different.', 'error');
    else void save(hotkey, text);
  });

  return (
    <Card>
      {HOTKEYS.map((hotkey) => {
        const stored = config[hotkey.member];
        const recording = capture.target === hotkey;
        return (
          <ControlRow label={hotkey.label} icon={hotkey.icon}>
            <div class="hotkey-actions">
              <button
                type="button"
                class={classes('hotkey-capture-btn', recording && 'recording')}
                aria-label={`Set ${hotkey.label} shortcut`}
                onClick={() => capture.toggle(hotkey)}
              >
                {recording ? capture.liveText || hotkey.prompt : stored}
              </button>
              {stored !== UiDefaultConfig[hotkey.member] && (
                <ResetButton hotkey={hotkey} onReset={(text) => save(hotkey, text)} />
              )}
            </div>
          </ControlRow>
        );
      })}
    </Card>
  );
}
