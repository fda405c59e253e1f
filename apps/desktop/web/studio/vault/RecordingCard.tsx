import { RefreshCw, Trash2 } from 'lucide-preact';
import { useMemo } from 'preact/hooks';
import type { AppIconsMap, VaultEntry } from '../../shared/types';
import { CopyButton, IconButton } from '../controls/IconButton';
import { modeLabel } from '../modes';
import type { RecordingActions } from './actions';
import { AppGlyph } from './AppGlyph';
import { formatRelativeAge } from './format';
import { splitAtMatches } from './search';
import { WavPlayer } from './WavPlayer';

const highlightMatches = (transcript: string, searchText: string) =>
  splitAtMatches(transcript, searchText).map((piece, i) => (i % 2 ? <mark>{piece}</mark> : piece));

interface RecordingCardProps {
  entry: VaultEntry;
  icons: AppIconsMap;
  searchText: string;
  expanded: boolean;
  onToggleExpanded: () => void;
  actions: RecordingActions;
}

function TopRow({ entry, icons }: Pick<RecordingCardProps, 'entry' | 'icons'>) {
  return (
    <div class="vault-card-top">
      <div class="vault-badges">
        <AppGlyph entry={entry} icons={icons} />
        <span class="vault-mode-chip">{modeLabel(entry.mode)}</span>
      </div>
      <span class="vault-time" title={entry.createdAt}>
        {formatRelativeAge(entry.createdAt)}
      </span>
    </div>
  );
}

function PlayerRow({ entry, actions }: Pick<RecordingCardProps, 'entry' | 'actions'>) {
  const { player } = actions;
  return (
    <div class="vault-player-row">
      <WavPlayer
        durationMs={entry.durationMs}
        playback={player.playbackOf(entry)}
        onPlay={() => actions.play(entry)}
        onPause={() => player.stop(entry.id)}
        onSeek={(fraction) => player.seek(entry.id, fraction)}
      />
      <div class="vault-actions">
        <CopyButton
          size={14}
          copied={actions.copiedId === entry.id}
          // Copying nothing would only wipe what the user has on the clipboard.
          disabled={!entry.transcript.trim()}
          onClick={() => actions.copy(entry.id, entry.transcript)}
        />
        <IconButton
          label="Re-transcribe"
          icon={RefreshCw}
          size={14}
          busy={actions.retranscribingId === entry.id}
          onClick={() => actions.retranscribe(entry.id)}
        />
        <IconButton
          label="Delete"
          icon={Trash2}
          size={14}
          variant="btn-icon-danger"
          disabled={actions.deletingId === entry.id}
          onClick={() => actions.remove(entry.id)}
        />
      </div>
    </div>
  );
}

export function RecordingCard(props: RecordingCardProps) {
  const { entry, icons, searchText, expanded, onToggleExpanded, actions } = props;
  // These two rows are most of a card, and neither searching nor scrolling alters them.
  const topRow = useMemo(() => <TopRow entry={entry} icons={icons} />, [entry, icons]);
  const playerRow = useMemo(() => <PlayerRow entry={entry} actions={actions} />, [entry, actions]);
  return (
    <article class="vault-card compact-vault-card">
      {topRow}
      <div
        class={`vault-transcript ${expanded ? 'expanded' : 'clamped'}`}
        title={expanded ? 'Click to collapse' : 'Click to expand full text'}
        onClick={onToggleExpanded}
      >
        {highlightMatches(entry.transcript, searchText)}
      </div>
      {playerRow}
    </article>
  );
}
