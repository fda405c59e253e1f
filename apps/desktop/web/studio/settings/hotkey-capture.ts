import { useLayoutEffect, useState } from 'preact/hooks';
import { BackendBridge } from '../../shared/bridge';
import { ignoreFailure } from '../../shared/errors';
import { useLatest } from '../../shared/hooks';
import { ComboRecorder, hotkeyKeyName } from './hotkey-combo';

interface CaptureEvents {
  onProgress(text: string): void;
  onComplete(text: string): void;
  onCancel(): void;
}

/** Takes the whole keyboard, from the page and from the core's hotkeys, until told to stop. */
function captureKeys({ onProgress, onComplete, onCancel }: CaptureEvents): () => void {
  const recorder = new ComboRecorder();

  function onKey(event: KeyboardEvent) {
    event.preventDefault();
    event.stopPropagation();
    // The Enter that pressed the capture button may still be down and repeating.
    if (event.repeat) return;

    const pressed = event.type === 'keydown';
    if (pressed && event.code === 'Escape') return onCancel();
    const name = hotkeyKeyName(event);
    if (!name) return;

    const complete = pressed ? recorder.press(name) : recorder.release(name);
    if (complete) onComplete(recorder.text);
    else onProgress(recorder.text);
  }

  const listening = new AbortController();
  const { signal } = listening;
  addEventListener('keydown', onKey, { capture: true, signal });
  addEventListener('keyup', onKey, { capture: true, signal });
  addEventListener('blur', onCancel, { signal });
  ignoreFailure(BackendBridge.setHotkeysSuspended(true));

  return () => {
    listening.abort();
    ignoreFailure(BackendBridge.setHotkeysSuspended(false));
  };
}

/** Records a shortcut for one target at a time. */
export function useHotkeyCapture<Target>(onCaptured: (target: Target, text: string) => void) {
  const [target, setTarget] = useState<Target | null>(null);
  const [liveText, setLiveText] = useState('');
  const commit = useLatest(onCaptured);

  useLayoutEffect(() => {
    setLiveText('');
    if (target === null) return;
    return captureKeys({
      onProgress: setLiveText,
      onCancel: () => setTarget(null),
      onComplete(text) {
        setTarget(null);
        commit.current(target, text);
      },
    });
  }, [target]);

  /** Starts capturing for that target, or stops when it is already being captured for. */
  const toggle = (clicked: Target) => setTarget(clicked === target ? null : clicked);
  return { target, liveText, toggle };
}
