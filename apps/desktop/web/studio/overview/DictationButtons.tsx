import { Mic, Square, X } from 'lucide-preact';
import { BackendBridge } from '../../shared/bridge';
import { classes } from '../../shared/classes';
import { ignoreFailure } from '../../shared/errors';
import { castShadow } from '../cast-shadow';
import type { OnToast } from '../Notice';

interface DictationButtonsProps {
  /** A dictation runs and can be stopped. */
  active: boolean;
  busy: boolean;
  hasKey: boolean;
  onToast: OnToast;
}

/** Failures are not shown here, because the pill reports them. */
export function DictationButtons({ active, busy, hasKey, onToast }: DictationButtonsProps) {
  function startOrStop() {
    if (active) ignoreFailure(BackendBridge.stopDictation());
    else if (hasKey) ignoreFailure(BackendBridge.startDictation());
    else onToast('Add an API key in API Key Pool first.', 'error');
  }

  return (
    <>
      {active && (
        <button
          ref={castShadow}
          type="button"
          class="btn btn-sm"
          aria-label="Cancel dictation"
          onClick={() => ignoreFailure(BackendBridge.cancelDictation())}
        >
          <X size={14} />
        </button>
      )}
      <button
        key="dictate"
        ref={castShadow}
        type="button"
        class={classes('btn btn-sm', active ? 'btn-vermilion' : 'btn-primary')}
        disabled={busy}
        onClick={startOrStop}
      >
        {active ? <Square size={12} fill="currentColor" /> : <Mic size={14} />}
        {active ? 'Stop' : 'Dictate'}
      </button>
    </>
  );
}
