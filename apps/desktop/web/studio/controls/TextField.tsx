import { classes } from '../../shared/classes';

interface TextFieldProps {
  label: string;
  type?: 'text' | 'search' | 'password';
  placeholder?: string;
  /** Classes on top of the plain field's. */
  variant?: string;
  value: string;
  onEdit: (value: string) => void;
  onEnter?: () => void;
}

export function TextField(props: TextFieldProps) {
  const { label, type = 'text', placeholder, variant, value, onEdit, onEnter } = props;

  function onKeyDown(event: KeyboardEvent) {
    // In an input method, as used for Bangla, Enter only confirms the word being composed.
    if (!onEnter || event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    onEnter();
  }

  return (
    <input
      type={type}
      class={classes('input', variant)}
      aria-label={label}
      placeholder={placeholder}
      autocomplete="off"
      spellcheck={false}
      value={value}
      onInput={(event) => onEdit(event.currentTarget.value)}
      onKeyDown={onKeyDown}
    />
  );
}
