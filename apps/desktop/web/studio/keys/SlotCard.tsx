import { Check, ChevronDown, ChevronUp, Eye, EyeOff, RefreshCw, Trash2 } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { isUsable } from '../../shared/key-slots';
import type { ApiKeySlotView } from '../../shared/types';
import { castShadow } from '../cast-shadow';
import { IconButton } from '../controls/IconButton';
import { MonoBadge } from '../controls/layout';
import { Switch } from '../controls/Switch';
import { TextField } from '../controls/TextField';
import { keyName, type KeyActions } from './actions';

function stateClass(slot: ApiKeySlotView): string {
  if (!isUsable(slot)) return 'state-neutral';
  if (slot.health === 'healthy') return 'state-healthy';
  return slot.health !== 'untested' || slot.lastError ? 'state-error' : 'state-neutral';
}

interface RowProps {
  slot: ApiKeySlotView;
  actions: KeyActions;
  /** Goes after the row's own controls. */
  children: ComponentChildren;
}

/** An empty slot. What is typed lives only here, so it is gone once the key is stored. */
function KeyEntry({ slot: { slot }, actions, children }: RowProps) {
  const [typed, setTyped] = useState('');
  const [revealed, setRevealed] = useState(false);
  const key = typed.trim();
  const saving = actions.savingSlot === slot;

  function save() {
    if (key && !saving) void actions.saveAndTest(slot, key);
  }

  return (
    <>
      <div class="key-input-group">
        <TextField
          type={revealed ? 'text' : 'password'}
          label={`${keyName(slot)} input`}
          placeholder="Paste AI Studio key…"
          variant="input-mono"
          value={typed}
          onEdit={setTyped}
          onEnter={save}
        />
        <button
          type="button"
          class="key-visibility-btn"
          aria-label={revealed ? 'Hide key' : 'Show key'}
          onClick={() => setRevealed(!revealed)}
        >
          {revealed ? <EyeOff size={14} /> : <Eye size={14} />}
        </button>
      </div>
      <div class="slot-right-controls">
        {key && (
          <IconButton
            label="Save & test key"
            icon={Check}
            size={14}
            variant="btn-primary"
            disabled={saving}
            onClick={save}
          />
        )}
        {children}
      </div>
    </>
  );
}

function StoredKey({ slot, actions, onCleared, children }: RowProps & { onCleared: () => void }) {
  const name = keyName(slot.slot);
  return (
    <>
      <input
        type="text"
        class="input input-mono input-locked"
        aria-label={`Saved ${name}`}
        value={slot.maskedKey}
        disabled
        readOnly
      />
      <div class="slot-right-controls">
        <IconButton
          label="Test key"
          icon={RefreshCw}
          size={13}
          busy={actions.testingSlot === slot.slot}
          disabled={actions.testingAll}
          onClick={() => actions.test(slot.slot)}
        />
        <IconButton
          label="Clear key"
          icon={Trash2}
          size={13}
          variant="btn-danger-soft"
          onClick={() => actions.clear(slot.slot, onCleared)}
        />
        <Switch
          label={`Enable ${name}`}
          on={slot.enabled}
          onChange={(enabled) => actions.setEnabled(slot, enabled)}
        />
        {children}
      </div>
    </>
  );
}

interface DetailsProps {
  slot: ApiKeySlotView;
  cooldownSecs: number;
}

function SlotDetails({ slot: { latencyEmaMs, lastError }, cooldownSecs }: DetailsProps) {
  return (
    <div class="slot-details-dropdown">
      {latencyEmaMs !== null && <MonoBadge>{latencyEmaMs} ms</MonoBadge>}
      {cooldownSecs > 0 && <span class="badge badge-amber">Cooldown {cooldownSecs}s</span>}
      {lastError && (
        <span class="slot-error-text" title={lastError}>
          {lastError}
        </span>
      )}
    </div>
  );
}

export function SlotCard({ slot, cooldownSecs, actions }: DetailsProps & { actions: KeyActions }) {
  const [open, setOpen] = useState(false);
  const hasDetails = Boolean(slot.lastError) || slot.latencyEmaMs !== null || cooldownSecs > 0;
  const detailsToggle = hasDetails && (
    <IconButton
      label="Toggle key details"
      title="Details"
      icon={open ? ChevronUp : ChevronDown}
      size={13}
      variant="btn-ghost"
      expanded={open}
      onClick={() => setOpen(!open)}
    />
  );
  const row = { slot, actions, children: detailsToggle };
  return (
    <section ref={castShadow} class={`slot-card slot-compact ${stateClass(slot)}`}>
      <div class="slot-inline-row">
        <span class="slot-key-title">{keyName(slot.slot)}</span>
        {slot.hasKey ? (
          <StoredKey {...row} onCleared={() => setOpen(false)} />
        ) : (
          <KeyEntry {...row} />
        )}
      </div>
      {open && hasDetails && <SlotDetails slot={slot} cooldownSecs={cooldownSecs} />}
    </section>
  );
}
