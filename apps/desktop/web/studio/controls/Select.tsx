import type { Choice } from './Segmented';

interface SelectProps {
  label: string;
  choices: Choice<string>[];
  value: string;
  onChoose: (value: string) => void;
}

/** A drop-down. A value that is not among the choices shows as the first. */
export function Select({ label, choices, value, onChoose }: SelectProps) {
  const shown = choices.find((choice) => choice.value === value) ?? choices[0];
  return (
    <select
      class="select"
      aria-label={label}
      value={shown?.value}
      onChange={(event) => onChoose(event.currentTarget.value)}
    >
      {choices.map((choice) => (
        <option value={choice.value}>{choice.label}</option>
      ))}
    </select>
  );
}
