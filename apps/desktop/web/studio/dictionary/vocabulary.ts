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

/** Sorts the new ones of `terms` into those there is room for and the rest. */
export function fitTerms(vocabulary: string[], terms: string[], maxSize: number) {
  const fresh = newTerms(vocabulary, terms);
  const room = Math.max(0, maxSize - vocabulary.length);
  return { fitting: fresh.slice(0, room), leftOver: fresh.slice(room) };
}

export const quickAddOffers = (vocabulary: string[]) =>
  newTerms(vocabulary, QuickAddTerms).slice(0, MAX_OFFERS);

export function filterTerms(vocabulary: string[], filterText: string): string[] {
  const part = filterText.trim().toLowerCase();
  return vocabulary.filter((term) => term.toLowerCase().includes(part));
}
