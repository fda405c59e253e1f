import { Search } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { useLatest } from '../../shared/hooks';
import { Card, MonoBadge } from '../controls/layout';
import { TextField } from '../controls/TextField';
import { useSettled } from '../hooks';
import { AddButton, CollapseToggle } from './parts';
import { TermCloud } from './TermCloud';
import { filterTerms, mergeTerms, quickAddOffers, splitTerms } from './vocabulary';

/** Up to this many terms need neither a filter nor folding away. */
const SHORT_LIST = 6;

interface AddFormProps {
  full: boolean;
  onAdd: (terms: string[]) => void;
}

/** Its text is its own, so that typing does not redraw a thousand terms. */
function AddTermsForm({ full, onAdd }: AddFormProps) {
  const [text, setText] = useState('');

  function add() {
    const terms = splitTerms(text);
    if (terms.length === 0) return;
    onAdd(terms);
    setText('');
  }

  return (
    <>
      <TextField
        label="Add custom vocabulary terms"
        placeholder="Add English or Bangla terms…"
        value={text}
        onEdit={setText}
        onEnter={add}
      />
      <AddButton disabled={full || !text.trim()} onClick={add} />
    </>
  );
}

function QuickAddRow({ offers, onAdd }: Pick<AddFormProps, 'onAdd'> & { offers: string[] }) {
  if (offers.length === 0) return null;
  return (
    <div class="vocab-quick-row">
      {offers.map((term) => (
        <button type="button" class="btn btn-xs" onClick={() => onAdd([term])}>
          + {term}
        </button>
      ))}
    </div>
  );
}

interface VocabularyCardProps {
  vocabulary: string[];
  maxSize: number;
  onChange: (vocabulary: string[]) => void;
  /** Goes at the foot of the card. */
  children: ComponentChildren;
}

export function VocabularyCard({ vocabulary, maxSize, onChange, children }: VocabularyCardProps) {
  const [filterText, setFilterText] = useState('');
  // Each letter shows in the field at once; the terms follow once the typing pauses.
  const appliedFilter = useSettled(filterText);
  const [expanded, setExpanded] = useState(false);
  const shown = filterTerms(vocabulary, appliedFilter);
  const full = vocabulary.length >= maxSize;
  const collapsible = !appliedFilter.trim() && shown.length > SHORT_LIST;
  // A filter that is still in force stays in sight, or it could not be cleared.
  const filterable = vocabulary.length > SHORT_LIST || filterText !== '';

  // The same functions for every render, so that the cloud is not drawn again for their sake.
  const latest = useLatest({ vocabulary, onChange });
  const [expand] = useState(() => () => setExpanded(true));
  const [remove] = useState(() => (removed: string) => {
    const { vocabulary, onChange } = latest.current;
    onChange(vocabulary.filter((term) => term !== removed));
  });

  function add(terms: string[]): void {
    const merged = mergeTerms(vocabulary, terms, maxSize);
    if (merged) onChange(merged);
  }

  const count = <MonoBadge>{`${vocabulary.length} / ${maxSize}`}</MonoBadge>;
  return (
    <Card title="Custom Vocabulary" aside={count}>
      <div class="vocab-toolbar">
        <AddTermsForm full={full} onAdd={add} />
        {filterable && (
          <div class="vocab-filter-wrap">
            <Search size={13} />
            <TextField
              type="search"
              label="Filter vocabulary terms"
              placeholder="Filter…"
              variant="vocab-filter-input"
              value={filterText}
              onEdit={setFilterText}
            />
          </div>
        )}
      </div>
      <QuickAddRow offers={quickAddOffers(vocabulary)} onAdd={add} />
      <TermCloud
        terms={shown}
        collapsed={collapsible && !expanded}
        onExpand={expand}
        onRemove={remove}
      />
      {collapsible && (
        <CollapseToggle count={shown.length} expanded={expanded} onChange={setExpanded} />
      )}
      {children}
    </Card>
  );
}
