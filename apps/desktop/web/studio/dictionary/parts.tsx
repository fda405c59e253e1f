// What the vocabulary card and the snippets card have in common.

import { ChevronDown, ChevronUp, Plus } from 'lucide-preact';

export function AddButton({ disabled, onClick }: { disabled: boolean; onClick: () => void }) {
  return (
    <button type="button" class="btn btn-primary" disabled={disabled} onClick={onClick}>
      <Plus size={14} />
      Add
    </button>
  );
}

/** Fades out the lower edge of a collapsed list. */
export const Fade = () => <div class="card-fade-overlay" aria-hidden="true" />;

interface CollapseToggleProps {
  count: number;
  expanded: boolean;
  onChange: (expanded: boolean) => void;
}

export function CollapseToggle({ count, expanded, onChange }: CollapseToggleProps) {
  return (
    <button
      type="button"
      class="collapse-toggle-btn"
      aria-expanded={expanded}
      onClick={() => onChange(!expanded)}
    >
      {expanded ? 'Show less' : `Show all ${count}`}
      {expanded ? <ChevronUp size={13} /> : <ChevronDown size={13} />}
    </button>
  );
}
