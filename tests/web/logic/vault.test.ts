import { processIconKey } from '@web/studio/vault/app-icons';
import { formatPlaybackTime, formatRelativeAge } from '@web/studio/vault/format';
import { reuseUnchanged } from '@web/studio/vault/reuse';
import { searchVault, splitAtMatches } from '@web/studio/vault/search';
import { expect, test } from 'vitest';
import { recording } from '../support/records';

const VAULT = [
  recording('bangla', { transcript: 'আমি আসছি', detectedLanguage: 'BN-BD' }),
  recording('code', { transcript: 'Use C++ (not C)', sessionRecovered: true }),
  recording('copied', {
    detectedLanguage: null,
    targetApp: 'chrome.exe — Inbox',
    insertionStatus: 'CopiedFallback',
  }),
];

test.each([
  ['all', '  ', ['bangla', 'code', 'copied']],
  ['bangla', '', ['bangla']],
  ['english', '', ['code']],
  ['recovered', '', ['code']],
  ['copied', '', ['copied']],
  ['all', ' c++ (N ', ['code']],
  ['all', 'আসছি', ['bangla']],
  ['all', 'INBOX', ['copied']],
  ['all', 'bn-', ['bangla']],
  ['english', 'inbox', []],
] as const)('the filter %s and the search "%s" find %j', (filter, text, ids) => {
  expect(searchVault(VAULT, filter, text).map(({ id }) => id)).toEqual(ids);
});

test('every match is marked, literally and in any letter case', () => {
  expect(splitAtMatches('A+ or a+, not aa', ' a+ ')).toEqual(['', 'A+', ' or ', 'a+', ', not aa']);
  expect(splitAtMatches('a\\b', '\\')).toEqual(['a', '\\', 'b']);
  expect(splitAtMatches('whole', ' ')).toEqual(['whole']);
});

test.each([
  ['মিটিং শেষ', 'মিট', ['', 'মিটিং', ' শেষ']],
  ['সঙ্গে', 'গ', ['স', 'ঙ্গে', '']],
  ['প্রকল্প', 'প', ['', 'প্র', 'ক', 'ল্প', '']],
])('in %s the mark for %s does not cut a syllable apart', (transcript, text, pieces) => {
  expect(splitAtMatches(transcript, text)).toEqual(pieces);
});

test.each([
  [-60, /^Just now$/],
  [44.9, /^Just now$/],
  [3599, /^59m ago$/],
  [3 * 3600 - 1, /^2h ago$/],
  [86_400, /\d\d.\d\d/],
])('a recording %d seconds old is dated %s', (seconds, text) => {
  const createdAt = '2026-01-15T10:00:00.000123456Z';
  expect(formatRelativeAge(createdAt, Date.UTC(2026, 0, 15, 10) + seconds * 1000)).toMatch(text);
});

test('a time that cannot be read is shown as it is', () => {
  expect(formatRelativeAge('some day')).toBe('some day');
});

test('playback times are minutes and seconds, rounded down', () => {
  const shown = [-5, 7999, 65_000, 4_500_000].map(formatPlaybackTime);
  expect(shown).toEqual(['00:00', '00:07', '01:05', '75:00']);
});

test.each([
  ['Code.EXE — notes (2)', 'proc_code'],
  ['Notepad++.exe — x', 'proc_notepad'],
  ['My  App.exe', 'proc_my_app'],
  ['Terminals (GNOME)', 'proc_terminals'],
  ['বাংলা', null],
  [null, null],
])('the application %s has the icon key %s', (label, key) => {
  expect(processIconKey(label)).toBe(key);
});

test('a new list from the core keeps each unchanged entry as the object already held', () => {
  const [kept, edited, iconless] = [recording('kept'), recording('edited'), recording('iconless')];
  const held = [kept, edited, iconless, recording('gone')];
  const next = [
    recording('new'),
    { ...kept },
    { ...edited, transcript: 'changed' },
    { ...iconless, targetAppIcon: 'notes' },
  ];
  const result = reuseUnchanged(held, next);
  expect(result).toEqual(next);
  expect(result.map((entry) => held.includes(entry))).toEqual([false, true, false, false]);
});
