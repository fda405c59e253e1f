import type { TranscriptionMode } from '../../shared/types';
import { CopyButton } from '../controls/IconButton';
import { Card } from '../controls/layout';
import { Segmented } from '../controls/Segmented';
import { useCopy } from '../hooks';
import { modeLabel } from '../modes';

const MODES = (['SMART', 'VERBATIM'] as const).map((value) => ({ value, label: modeLabel(value) }));

interface LivePadProps {
  text: string;
  active: boolean;
  mode: TranscriptionMode;
  onModeChange: (mode: TranscriptionMode) => void;
}

/** The running dictation's text, as it arrives. */
export function LivePad({ text, active, mode, onModeChange }: LivePadProps) {
  const [copied, copy] = useCopy<true>();
  const modeSwitch = (
    <Segmented
      label="Transcription Mode"
      choices={MODES}
      value={mode}
      onChoose={(chosen) => chosen !== mode && onModeChange(chosen)}
    />
  );
  return (
    <Card title="Live Pad" aside={modeSwitch}>
      <div class="compact-live-row">
        <div class="compact-live-box" aria-live="polite">
          {text || (
            <span class="compact-live-placeholder">
              {active ? 'Listening…' : 'Live transcript appears here…'}
            </span>
          )}
        </div>
        <CopyButton size={15} copied={!!copied} disabled={!text} onClick={() => copy(true, text)} />
      </div>
    </Card>
  );
}
