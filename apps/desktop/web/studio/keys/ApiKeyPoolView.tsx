import { Zap } from 'lucide-preact';
import { classes } from '../../shared/classes';
import { emptySlot, isUsable, KEY_SLOT_COUNT } from '../../shared/key-slots';
import { times } from '../../shared/numbers';
import type { UiKeyPool } from '../../shared/types';
import { Page } from '../controls/layout';
import { keyName, useKeyActions, type KeyServices } from './actions';
import { useCooldowns } from './cooldowns';
import { SlotCard } from './SlotCard';

/** Drawn until the core has sent the real slots. */
const PLACEHOLDERS = times(KEY_SLOT_COUNT, (i) => emptySlot(i + 1, keyName(i + 1)));

export function ApiKeyPoolView({ keyPool, ...services }: KeyServices & { keyPool: UiKeyPool }) {
  const slots = keyPool.slots.length > 0 ? keyPool.slots : PLACEHOLDERS;
  const actions = useKeyActions(services);
  const cooldownOf = useCooldowns(slots);

  const testAllButton = (
    <button
      type="button"
      class="btn btn-sm btn-primary"
      disabled={actions.testingAll || !slots.some(isUsable)}
      onClick={actions.testAll}
    >
      <Zap size={13} class={classes(actions.testingAll && 'spin')} />
      {actions.testingAll ? 'Testing…' : 'Test All'}
    </button>
  );
  return (
    <Page title="API Keys" actions={testAllButton}>
      <div class="slots-list">
        {slots.map((slot) => (
          <SlotCard key={slot.slot} slot={slot} cooldownSecs={cooldownOf(slot)} actions={actions} />
        ))}
      </div>
    </Page>
  );
}
