import { ComboRecorder, hotkeyKeyName } from '@web/studio/settings/hotkey-combo';
import { expect, test } from 'vitest';

test.each([
  ['KeyK', 'K'],
  ['Digit0', '0'],
  ['F24', 'F24'],
  ['PageUp', 'PageUp'],
  ['ArrowLeft', 'Left'],
  ['Backslash', '\\'],
  ['MetaLeft', 'Left Super'],
  ['OSLeft', 'Left Super'],
  ['F25', undefined],
  ['NumpadEnter', undefined],
  ['Escape', undefined],
])('the key %s is named %s', (code, name) => {
  expect(hotkeyKeyName({ code })).toBe(name);
});

// A plus is a key going down, a minus one coming up. Only the last step completes the shortcut.
test.each([
  [['+Right Alt', '-Right Alt'], 'Right Alt'],
  [['+Left Shift', '+Left Ctrl', '+K'], 'Left Ctrl+Left Shift+K'],
  [['+Right Alt', '+Right Ctrl', '-Right Ctrl', '-Right Alt'], 'Right Ctrl+Right Alt'],
  [['-Enter', '+Left Super', '+Right Shift', '-Right Shift', '+F13'], 'Right Shift+Left Super+F13'],
])('%j records %s', (steps, text) => {
  const recorder = new ComboRecorder();
  const complete = steps.map((step) =>
    step.startsWith('+') ? recorder.press(step.slice(1)) : recorder.release(step.slice(1)),
  );
  expect(complete.indexOf(true)).toBe(steps.length - 1);
  expect(recorder.text).toBe(text);
});
