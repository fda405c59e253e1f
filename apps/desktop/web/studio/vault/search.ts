import type { VaultEntry } from '../../shared/types';

const includes = (text: string | null, part: string) => (text ?? '').toLowerCase().includes(part);

const spokenIn = (language: string) => (entry: VaultEntry) =>
  (entry.detectedLanguage ?? '').toLowerCase().startsWith(language);

const KEEPS = {
  all: () => true,
  bangla: spokenIn('bn'),
  english: spokenIn('en'),
  recovered: (entry: VaultEntry) => entry.sessionRecovered,
  copied: (entry: VaultEntry) => includes(entry.insertionStatus, 'cop'),
};

export type VaultFilter = keyof typeof KEEPS;

export function searchVault(vault: VaultEntry[], filter: VaultFilter, text: string): VaultEntry[] {
  const kept = vault.filter(KEEPS[filter]);
  const query = text.trim().toLowerCase();
  if (!query) return kept;
  return kept.filter(
    ({ transcript, targetApp, detectedLanguage }) =>
      includes(transcript, query) ||
      includes(targetApp, query) ||
      includes(detectedLanguage, query),
  );
}

/** Cuts the transcript into pieces, of which those at odd positions are the matches. */
export function splitAtMatches(transcript: string, text: string): string[] {
  const literal = text.trim().replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return literal ? transcript.split(new RegExp(`(${literal})`, 'gi')) : [transcript];
}
