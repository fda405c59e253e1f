import { Search, Volume2 } from 'lucide-preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import type { AppIconsMap, VaultEntry } from '../../shared/types';
import { castShadow } from '../cast-shadow';
import { Page } from '../controls/layout';
import { Segmented, type Choice } from '../controls/Segmented';
import { TextField } from '../controls/TextField';
import type { OnVaultChange } from '../core-state';
import { useSettled } from '../hooks';
import type { OnToast } from '../Notice';
import { useRecordingActions, type RecordingActions } from './actions';
import { useAppIcons } from './app-icons';
import { warmUpDates } from './format';
import { RecordingCard } from './RecordingCard';
import { searchVault, type VaultFilter } from './search';
import { WindowedList } from './WindowedList';

const FILTERS: Choice<VaultFilter>[] = [
  { value: 'all', label: 'All' },
  { value: 'bangla', label: 'Bangla' },
  { value: 'english', label: 'English' },
  { value: 'recovered', label: 'Recovered' },
  { value: 'copied', label: 'Copied' },
];

/** A card with two lines of text, and the gap below it. */
const CLAMPED_ROW_PX = 171;

function EmptyVault() {
  return (
    <div ref={castShadow} class="card vault-empty">
      <Volume2 size={24} class="ink-tertiary" />
      No recordings yet
    </div>
  );
}

interface SearchableListProps {
  vault: VaultEntry[];
  icons: AppIconsMap;
  actions: RecordingActions;
}

function SearchableList({ vault, icons, actions }: SearchableListProps) {
  const [typedText, setTypedText] = useState('');
  const searchText = useSettled(typedText);
  const [filter, setFilter] = useState<VaultFilter>('all');
  const [expanded, setExpanded] = useState<Record<string, boolean>>({});
  const found = useMemo(() => searchVault(vault, filter, searchText), [vault, filter, searchText]);

  return (
    <>
      <div class="search-toolbar">
        <div class="search-input-wrap">
          <Search size={15} />
          <TextField
            type="search"
            label="Search Audio Vault"
            placeholder="Search transcripts…"
            value={typedText}
            onEdit={setTypedText}
          />
        </div>
        <Segmented
          label="Filter vault entries"
          choices={FILTERS}
          value={filter}
          onChoose={setFilter}
        />
      </div>
      {found.length === 0 ? (
        <EmptyVault />
      ) : (
        <WindowedList class="vault-list" items={found} rowHeightGuess={CLAMPED_ROW_PX}>
          {(entry) => (
            <RecordingCard
              {...{ entry, icons, searchText, actions }}
              expanded={expanded[entry.id] ?? false}
              onToggleExpanded={() => setExpanded({ ...expanded, [entry.id]: !expanded[entry.id] })}
            />
          )}
        </WindowedList>
      )}
    </>
  );
}

interface AudioVaultViewProps {
  vault: VaultEntry[];
  onVaultChange: OnVaultChange;
  onToast: OnToast;
}

export function AudioVaultView({ vault, onVaultChange, onToast }: AudioVaultViewProps) {
  const icons = useAppIcons(vault.length);
  const actions = useRecordingActions(onVaultChange, onToast);
  useEffect(warmUpDates, []);
  return (
    <Page title="Audio Vault">
      <SearchableList vault={vault} icons={icons} actions={actions} />
    </Page>
  );
}
