import { ArrowRight, Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { classes } from '../../shared/classes';
import type { TextSnippet } from '../../shared/types';
import { IconButton } from '../controls/IconButton';
import { Card, MonoBadge } from '../controls/layout';
import { TextField } from '../controls/TextField';
import { AddButton, CollapseToggle, Fade } from './parts';

/** Up to this many snippets are never folded away. Folded, one more peeks out under the fade. */
const SHORT_LIST = 2;

const BLANK: TextSnippet = { trigger: '', replacement: '' };

const NEW_SNIPPET = {
  triggerLabel: 'New snippet trigger',
  triggerPlaceholder: 'Trigger phrase…',
  replacementLabel: 'New snippet replacement',
  arrowSize: 14,
};

const LISTED_SNIPPET = {
  triggerLabel: 'Snippet trigger phrase',
  replacementLabel: 'Snippet replacement text',
  arrowSize: 13,
};

interface SnippetFieldsProps {
  triggerLabel: string;
  triggerPlaceholder?: string;
  replacementLabel: string;
  arrowSize: number;
  snippet: TextSnippet;
  onEdit: (snippet: TextSnippet) => void;
  onEnter?: () => void;
}

function SnippetFields({ snippet, onEdit, onEnter, ...look }: SnippetFieldsProps) {
  return (
    <>
      <TextField
        label={look.triggerLabel}
        placeholder={look.triggerPlaceholder}
        variant="snippet-trigger-input"
        value={snippet.trigger}
        onEdit={(trigger) => onEdit({ ...snippet, trigger })}
        onEnter={onEnter}
      />
      <ArrowRight size={look.arrowSize} class="snippet-arrow" />
      <TextField
        label={look.replacementLabel}
        placeholder="Replacement text…"
        variant="snippet-replacement-input"
        value={snippet.replacement}
        onEdit={(replacement) => onEdit({ ...snippet, replacement })}
        onEnter={onEnter}
      />
    </>
  );
}

function AddSnippetForm({ onAdd }: { onAdd: (snippet: TextSnippet) => void }) {
  const [draft, setDraft] = useState(BLANK);
  const snippet = { trigger: draft.trigger.trim(), replacement: draft.replacement.trim() };
  const complete = snippet.trigger !== '' && snippet.replacement !== '';

  function add() {
    if (!complete) return;
    onAdd(snippet);
    setDraft(BLANK);
  }

  return (
    <div class="snippet-add-row">
      <SnippetFields {...NEW_SNIPPET} snippet={draft} onEdit={setDraft} onEnter={add} />
      <AddButton disabled={!complete} onClick={add} />
    </div>
  );
}

interface SnippetsProps {
  snippets: TextSnippet[];
  onChange: (snippets: TextSnippet[]) => void;
}

function SnippetList({ snippets, onChange }: SnippetsProps) {
  const [expanded, setExpanded] = useState(false);
  const collapsible = snippets.length > SHORT_LIST;
  const collapsed = collapsible && !expanded;
  const drawn = collapsed ? snippets.slice(0, SHORT_LIST + 1) : snippets;
  return (
    <>
      <div
        class={classes('snippet-list-wrap', collapsed && 'collapsed')}
        onClick={() => collapsed && setExpanded(true)}
      >
        {drawn.map((snippet, index) => (
          <div key={index} class="snippet-row">
            <SnippetFields
              {...LISTED_SNIPPET}
              snippet={snippet}
              onEdit={(edited) => onChange(snippets.with(index, edited))}
            />
            <IconButton
              label="Delete snippet"
              icon={Trash2}
              size={14}
              variant="btn-icon-danger"
              onClick={(event) => {
                event.stopPropagation();
                onChange(snippets.toSpliced(index, 1));
              }}
            />
          </div>
        ))}
        {collapsed && <Fade />}
      </div>
      {collapsible && (
        <CollapseToggle count={snippets.length} expanded={expanded} onChange={setExpanded} />
      )}
    </>
  );
}

export function SnippetsCard({ snippets, onChange }: SnippetsProps) {
  const hasSnippets = snippets.length > 0;
  return (
    <Card title="Snippets" aside={hasSnippets && <MonoBadge>{snippets.length}</MonoBadge>}>
      <AddSnippetForm onAdd={(snippet) => onChange([snippet, ...snippets])} />
      {hasSnippets && <SnippetList snippets={snippets} onChange={onChange} />}
    </Card>
  );
}
