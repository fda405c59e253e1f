// From browser key events to shortcut texts that the core's hotkey parser reads back unchanged.

/** In the order in which the core writes them. */
const MODIFIERS = ['Ctrl', 'Alt', 'Shift', 'Super'].flatMap((name) => [
  name,
  `Left ${name}`,
  `Right ${name}`,
]);

const RENAMED_CODES: Record<string, string> = {
  ControlLeft: 'Left Ctrl',
  ControlRight: 'Right Ctrl',
  AltLeft: 'Left Alt',
  AltRight: 'Right Alt',
  ShiftLeft: 'Left Shift',
  ShiftRight: 'Right Shift',
  MetaLeft: 'Left Super',
  MetaRight: 'Right Super',
  // WebKitGTK's codes for the same two keys.
  OSLeft: 'Left Super',
  OSRight: 'Right Super',
  ArrowUp: 'Up',
  ArrowDown: 'Down',
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
  Backquote: '`',
  Minus: '-',
  Equal: '=',
  BracketLeft: '[',
  BracketRight: ']',
  Backslash: '\\',
  Semicolon: ';',
  Quote: "'",
  Comma: ',',
  Period: '.',
  Slash: '/',
};

const NAMED_KEY = /^(Space|Tab|Enter|Backspace|Insert|Delete|Home|End|PageUp|PageDown|CapsLock)$/;
const FUNCTION_KEY = /^F([1-9]|1\d|2[0-4])$/;
const CHARACTER_KEY = /^(Key[A-Z]|Digit\d)$/;

/** Undefined for a key that cannot be part of a shortcut. */
export function hotkeyKeyName({ code }: Pick<KeyboardEvent, 'code'>): string | undefined {
  if (NAMED_KEY.test(code) || FUNCTION_KEY.test(code)) return code;
  return CHARACTER_KEY.test(code) ? code.at(-1) : RENAMED_CODES[code];
}

const isModifier = (name: string) => MODIFIERS.includes(name);
const rank = (name: string) => (isModifier(name) ? MODIFIERS.indexOf(name) : MODIFIERS.length);

export function formatHotkeyCombo(names: Iterable<string>): string {
  return [...new Set(names)].sort((a, b) => rank(a) - rank(b) || a.localeCompare(b)).join('+');
}

/**
 * Collects the keys of one shortcut. It is complete when a main key goes down, or, for modifiers
 * alone, when the last of them comes up; `press` and `release` tell whether it is.
 */
export class ComboRecorder {
  private readonly seen = new Set<string>();
  private readonly held = new Set<string>();

  get text(): string {
    return formatHotkeyCombo(this.seen);
  }

  press(name: string): boolean {
    this.seen.add(name);
    this.held.add(name);
    return !isModifier(name);
  }

  release(name: string): boolean {
    return this.held.delete(name) && this.held.size === 0;
  }
}
