import { UiDefaultConfig } from '@web/shared/defaults';
import type { AppConfig } from '@web/shared/types';
import { SettingsSync } from '@web/studio/settings-sync';
import { setImmediate as settled } from 'node:timers/promises';
import { expect, test } from 'vitest';
import { deferred } from '../support/deferred';

/** Settings that are told apart by their one term. */
const named = (name: string): AppConfig => ({ ...UiDefaultConfig, customVocabulary: [name] });
const nameOf = (config: AppConfig) => config.customVocabulary[0];

function loadedSync() {
  const shown: unknown[] = [];
  const sent: unknown[] = [];
  const failures: string[] = [];
  let answer = deferred<AppConfig>();
  const sync = new SettingsSync({
    save: (config) => (sent.push(nameOf(config)), (answer = deferred()).promise),
    show: (config) => shown.push(nameOf(config)),
    onSaveFailed: (reason) => failures.push(reason),
  });
  sync.receiveEvent(named('stored'));
  shown.length = 0;

  const steps: Record<string, (name: string) => void> = {
    edit: (name) => void sync.edit(named(name)),
    answer: (name) => answer.resolve(named(name)),
    fail: (reason) => answer.reject(reason),
    event: (name) => sync.receiveEvent(named(name)),
  };
  async function play(script: string) {
    for (const [step, name] of script.split(', ').map((words) => words.split(' '))) {
      steps[step!]!(name!);
      await settled();
    }
  }
  return { sync, play, shown, sent, failures };
}

test.each([
  'edit a, edit b, event a, answer a, event b, answer b',
  'edit a, edit b, answer a, event a, answer b, event b',
  'edit a, edit b, answer a, answer b, event a, event b',
  'edit a, answer a, edit b, event a, event b, answer b',
  'edit a, edit b, fail disk, event b, answer b',
])('an older save never replaces a newer edit: %s', async (script) => {
  const { play, shown } = loadedSync();
  await play(script);
  expect(new Set(shown.slice(shown.indexOf('b')))).toEqual(new Set(['b']));
});

test.each([
  ['the core tidies what was sent', 'edit a, event A, answer A', 'A'],
  ['a later change from elsewhere', 'edit a, answer a, event a, event x', 'x'],
  ['one that comes just ahead of the answer', 'edit a, event a, event x, answer a', 'x'],
  ['one that the save overwrote', 'edit a, event x, event a, answer a', 'a'],
  ['a return to settings saved before', 'edit a, answer a, event x, event a', 'a'],
])('the page ends up with what the core holds: %s', async (_, script, held) => {
  const { play, shown } = loadedSync();
  await play(script);
  expect(shown.at(-1)).toBe(held);
});

test('settings that the page shows already are not shown again', async () => {
  const { play, shown } = loadedSync();
  await play('edit a, answer a, event a, event a, event stored, edit stored');
  expect(shown).toEqual(['a', 'stored']);
});

test('edits made during a save go out as one, after it, also when it fails', async () => {
  const { play, sent, failures } = loadedSync();
  await play('edit a, edit b, edit c');
  expect(sent).toEqual(['a']);
  await play('fail disk');
  expect(sent).toEqual(['a', 'c']);
  expect(failures).toEqual(['disk']);
});

test('a snapshot that an edit has overtaken is not shown', async () => {
  const { sync, play, shown } = loadedSync();
  const snapshot = deferred<AppConfig>();
  const fetched = sync.receiveFetched(snapshot.promise);
  await play('edit a, event a, answer a');
  snapshot.resolve(named('stored'));
  await fetched;
  expect(shown.at(-1)).toBe('a');
});
