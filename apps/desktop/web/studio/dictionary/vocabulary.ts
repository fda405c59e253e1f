// Terms that differ only in letter case count as the same.

// prettier-ignore
const QuickAddTerms = [
  'Dhaka', 'bKash', 'Nagad', 'Pathao', 'Bhaiya', 'InshaAllah', 'Chattogram', 'GitHub', 'Figma',
  'Slack',
];

const MAX_OFFERS = 6;

export const splitTerms = (text: string) =>
  text
    .split(/[,\r\n]+/)
    .map((term) => term.trim())
    .filter(Boolean);

/** Those of `terms` that the vocabulary lacks, each once. */
function newTerms(vocabulary: string[], terms: string[]): string[] {
  const seen = new Set(vocabulary.map((term) => term.toLowerCase()));
  return terms.filter((term) => !seen.has(term.toLowerCase()) && seen.add(term.toLowerCase()));
}

/**
 * The vocabulary with the new ones of `terms` in front, or null when none is new. A full list
 * still takes new terms, so that adding never silently does nothing: they push out its last ones.
 */
export function mergeTerms(vocabulary: string[], terms: string[], maxSize: number) {
  const fresh = newTerms(vocabulary, terms);
  return fresh.length > 0 ? [...fresh, ...vocabulary].slice(0, maxSize) : null;
}

export const quickAddOffers = (vocabulary: string[]) =>
  newTerms(vocabulary, QuickAddTerms).slice(0, MAX_OFFERS);

export function filterTerms(vocabulary: string[], filterText: string): string[] {
  const part = filterText.trim().toLowerCase();
  return vocabulary.filter((term) => term.toLowerCase().includes(part));
}
