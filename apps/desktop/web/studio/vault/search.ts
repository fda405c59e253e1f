import type { VaultEntry } from '../../shared/types';

const KEEPS = {
  bangla: (entry) => /^bn/i.test(entry.detectedLanguage ?? ''),
  english: (entry) => /^en/i.test(entry.detectedLanguage ?? ''),
  recovered: (entry) => entry.sessionRecovered,
  copied: (entry) => /cop/i.test(entry.insertionStatus),
} satisfies Record<string, (entry: VaultEntry) => boolean>;

export type VaultFilter = 'all' | keyof typeof KEEPS;

/** The search text as the source of a pattern that matches it literally. */
const literalOf = (searchText: string) => searchText.trim().replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

export function searchVault(vault: VaultEntry[], filter: VaultFilter, searchText: string) {
  const kept = filter === 'all' ? vault : vault.filter(KEEPS[filter]);
  const literal = literalOf(searchText);
  if (!literal) return kept;
  // Much faster than lower-casing every transcript at every keystroke.
  const pattern = new RegExp(literal, 'i');
  return kept.filter(
    ({ transcript, targetApp, detectedLanguage }) =>
      pattern.test(transcript) ||
      pattern.test(targetApp ?? '') ||
      pattern.test(detectedLanguage ?? ''),
  );
}

// A Bengali syllable is one shape: consonants tied by the hasanta, and the signs around them.
const CONSONANT = '[\u0995-\u09B9\u09DC-\u09DF]';
const HASANTA = '\u09CD';
const SIGN = '[\u0981-\u0983\u09BC\u09BE-\u09CD\u09D7\u200C\u200D]';
const SYLLABLE_START = `(?:(?:${CONSONANT}${HASANTA})+(?=${CONSONANT}))?`;
const SYLLABLE_END = `(?:${SIGN}|(?<=${HASANTA})${CONSONANT})*`;

/**
 * Cuts the transcript into pieces, of which those at odd positions are the matches. A match takes
 * in the rest of its syllables, which would be drawn as broken letters if cut apart.
 */
export function splitAtMatches(transcript: string, searchText: string): string[] {
  const literal = literalOf(searchText);
  if (!literal) return [transcript];
  return transcript.split(new RegExp(`(${SYLLABLE_START}${literal}${SYLLABLE_END})`, 'i'));
}
