import { UiDefaultConfig } from '@web/shared/defaults';
import { times } from '@web/shared/numbers';
import { expect } from 'vitest';
import { deferred } from '../support/deferred';
import { MARKUP, test, textsOf } from '../support/page-test';

const ADD_FIELD = 'Add custom vocabulary terms';
const terms = (count: number) => times(count, (i) => `term${i}`);

test('new terms go first, once each, and can be removed', async ({ openStudio, button, page }) => {
  const shell = await openStudio('Dictionary', { config: { customVocabulary: ['Old', 'Gone'] } });
  await page.getByLabel(ADD_FIELD).fill(`ঢাকা, Beta,,beta ,OLD,${MARKUP}`);
  await page.keyboard.press('Enter');
  await button('Remove Gone').click();
  await button('+ bKash').click();
  await page.getByRole('switch', { name: 'Auto-learn English words' }).click();

  const customVocabulary = ['bKash', 'ঢাকা', 'Beta', MARKUP, 'Old'];
  await textsOf(page.locator('.vocab-chip')).toEqual(customVocabulary);
  await expect
    .poll(() => shell.config)
    .toMatchObject({ customVocabulary, hydrogenVocab: { enabled: true, intervalMinutes: 12 } });
  expect(await page.getByLabel(ADD_FIELD).inputValue()).toBe('');
  expect(await button('+ bKash').count()).toBe(0);
});

test('a full vocabulary still takes new terms, which push its last ones out', async ({
  openStudio,
  button,
  page,
}) => {
  const hydrogenVocab = { ...UiDefaultConfig.hydrogenVocab, maxVocabularySize: 10 };
  const shell = await openStudio('Dictionary', {
    config: { customVocabulary: terms(10), hydrogenVocab },
  });
  expect(
    await page.locator('.vocab-toolbar').getByRole('button', { name: 'Add' }).isDisabled(),
  ).toBe(true);
  await page.getByLabel(ADD_FIELD).fill('one,two');
  await page.keyboard.press('Enter');
  await expect.poll(() => shell.config.customVocabulary).toEqual(['one', 'two', ...terms(8)]);
  expect(await page.getByLabel(ADD_FIELD).inputValue()).toBe('');

  await button('+ Dhaka').click();
  await expect
    .poll(() => shell.config.customVocabulary)
    .toEqual(['Dhaka', 'one', 'two', ...terms(7)]);
  await textsOf(page.locator('.badge-mono').first()).toEqual(['10 / 10']);
});

test('a long vocabulary is folded until it is expanded or filtered', async ({
  openStudio,
  button,
  page,
}) => {
  const toggle = textsOf(page.locator('.collapse-toggle-btn'));
  await openStudio('Dictionary', { config: { customVocabulary: terms(8), snippets: [] } });
  await button('Remove term0').press('Enter');
  await toggle.toEqual(['Show all 7']);
  await button('Expand full vocabulary list').press('Space');
  await toggle.toEqual(['Show less']);

  await page.getByLabel('Filter vocabulary terms').fill(' M3 ');
  await textsOf(page.locator('.vocab-chip')).toEqual(['term3']);
  await toggle.toEqual([]);
  await button('Remove term3').click();
  await page.getByLabel('Filter vocabulary terms').clear();
  await textsOf(page.locator('.vocab-chip')).toHaveLength(6);
});

test('a snippet needs both its texts, goes first and can be deleted', async ({
  openStudio,
  button,
  page,
}) => {
  const snippets = ['a', 'b'].map((trigger) => ({ trigger, replacement: '' }));
  const shell = await openStudio('Dictionary', { config: { snippets } });
  await page.getByLabel('New snippet trigger').fill(' my site ');
  await page.keyboard.press('Enter');
  await page.getByLabel('New snippet replacement').fill(' example.com ');
  await page.keyboard.press('Enter');
  await button('Show all 3').click();
  await button('Delete snippet').nth(1).click();

  await expect
    .poll(() => shell.config.snippets)
    .toEqual([{ trigger: 'my site', replacement: 'example.com' }, snippets[1]]);
});

test('no keystroke in a snippet is lost to a slow save', async ({ openStudio, page }) => {
  const shell = await openStudio('Dictionary', {
    config: { snippets: [{ trigger: 'greet', replacement: '' }] },
  });
  const disk = [deferred(), deferred()];
  const saves = disk.values();
  shell.commands.save_config = async ({ config }) => {
    await saves.next().value?.promise;
    return shell.store(config);
  };

  const field = page.getByLabel('Snippet replacement text');
  await field.pressSequentially('Hello ');
  disk[0]!.resolve();
  await expect.poll(() => shell.sent('save_config')).toHaveLength(2);
  await field.pressSequentially('world');
  disk[1]!.resolve();

  await expect.poll(() => shell.config.snippets[0]!.replacement).toBe('Hello world');
  expect(await field.inputValue()).toBe('Hello world');
});

test('a term removed after a snippet was edited keeps that edit', async ({
  openStudio,
  button,
  page,
}) => {
  const snippets = [{ trigger: 'brb', replacement: 'be right back' }];
  const shell = await openStudio('Dictionary', { config: { customVocabulary: ['Old'], snippets } });
  await page.getByLabel('Snippet replacement text').fill('back soon');
  await expect
    .poll(() => shell.config.snippets)
    .toEqual([{ trigger: 'brb', replacement: 'back soon' }]);
  await button('Remove Old').click();

  await expect.poll(() => shell.config.customVocabulary).toEqual([]);
  expect(shell.config.snippets).toEqual([{ trigger: 'brb', replacement: 'back soon' }]);
});
