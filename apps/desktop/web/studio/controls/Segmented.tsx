import { classes } from '../../shared/classes';

export interface Choice<Value> {
  value: Value;
  label: string;
}

interface SegmentedProps<Value> {
  label: string;
  choices: readonly Choice<Value>[];
  value: NoInfer<Value>;
  /** Also called for the choice that is already made. */
  onChoose: (value: Value) => void;
}

export function Segmented<const Value>({ label, choices, value, onChoose }: SegmentedProps<Value>) {
  return (
    <div class="segmented" role="group" aria-label={label}>
      {choices.map((choice) => (
        <button
          type="button"
          class={classes('segmented-btn', choice.value === value && 'active')}
          aria-pressed={choice.value === value}
          onClick={() => onChoose(choice.value)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
