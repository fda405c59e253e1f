import type { VaultEntry } from '../../shared/types';

const KEEPS = {
  all: () => true,
  bangla: (entry) => /^bn/i.test(entry.detectedLanguage ?? ''),
  english: (entry) => /^en/i.test(entry.detectedLanguage ?? ''),
  recovered: (entry) => entry.sessionRecovered,
  copied: (entry) => /cop/i.test(entry.insertionStatus),
} satisfies Record<string, (entry: VaultEntry) => boolean>;

export type VaultFilter = keyof typeof KEEPS;

/**
 * Matches the text literally, in any letter case; null for a blank text. A pattern is much faster
 * than lower-casing every transcript at every keystroke.
 */
function patternOf(searchText: string): RegExp | null {
  const literal = searchText.trim().replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return literal ? new RegExp(`(${literal})`, 'i') : null;
}

export function searchVault(vault: VaultEntry[], filter: VaultFilter, searchText: string) {
  const kept = vault.filter(KEEPS[filter]);
  const pattern = patternOf(searchText);
  if (!pattern) return kept;
  return kept.filter(
    ({ transcript, targetApp, detectedLanguage }) =>
      pattern.test(transcript) ||
      pattern.test(targetApp ?? '') ||
      pattern.test(detectedLanguage ?? ''),
  );
}

/** Cuts the transcript into pieces, of which those at odd positions are the matches. */
export function splitAtMatches(transcript: string, searchText: string): string[] {
  const pattern = patternOf(searchText);
  return pattern ? transcript.split(pattern) : [transcript];
}
