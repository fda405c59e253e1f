import { X } from 'lucide-preact';
import { memo } from 'preact/compat';
import { classes } from '../../shared/classes';
import { Fade } from './parts';

interface TermCloudProps {
  terms: string[];
  collapsed: boolean;
  onExpand: () => void;
  onRemove: (term: string) => void;
}

function TermCloudView({ terms, collapsed, onExpand, onRemove }: TermCloudProps) {
  const asExpandButton = collapsed && {
    role: 'button' as const,
    tabIndex: 0,
    'aria-label': 'Expand full vocabulary list',
    onClick: onExpand,
    onKeyDown(event: KeyboardEvent) {
      // The same keys on a remove button belong to that button.
      if (event.target !== event.currentTarget || !['Enter', ' '].includes(event.key)) return;
      event.preventDefault();
      onExpand();
    },
  };
  return (
    <div class={classes('vocab-cloud-wrap', collapsed && 'collapsed')} {...asExpandButton}>
      <div class="vocab-cloud">
        {terms.map((term) => (
          <span key={term} class="vocab-chip">
            {term}
            <button
              type="button"
              class="vocab-remove"
              aria-label={`Remove ${term}`}
              onClick={(event) => {
                event.stopPropagation();
                onRemove(term);
              }}
            >
              <X size={12} />
            </button>
          </span>
        ))}
      </div>
      {collapsed && <Fade />}
    </div>
  );
}

const sameTerms = (a: string[], b: string[]) =>
  a.length === b.length && a.every((term, index) => term === b[index]);

/**
 * Drawn again only when its terms change. A thousand of them took longer to draw than a key takes
 * to come, and every key typed elsewhere on the page, into a snippet, changes the settings.
 */
export const TermCloud = memo(
  TermCloudView,
  (before, after) =>
    before.collapsed === after.collapsed &&
    before.onExpand === after.onExpand &&
    before.onRemove === after.onRemove &&
    sameTerms(before.terms, after.terms),
);
