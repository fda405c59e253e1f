import { emptySlot } from '@web/shared/key-slots';
import type { ApiKeySlotView } from '@web/shared/types';
import { expect } from 'vitest';
import { deferred } from '../support/deferred';
import { failsWith } from '../support/fake-shell';
import { freezeClock, MARKUP, test, textsOf } from '../support/page-test';
import { keySlot } from '../support/records';

const withSlots = (...slots: ApiKeySlotView[]) => ({
  keyPool: { strategy: 'priority' as const, slots },
});

test('a typed key is saved trimmed, tested, and forgotten by the page', async ({
  openStudio,
  button,
  page,
  expectNotice,
}) => {
  const shell = await openStudio('API Key Pool', {
    commands: { set_api_key: failsWith('disk full') },
  });
  const field = page.getByLabel('Key 1 input');
  expect(await button('Test All').isDisabled()).toBe(true);
  await field.fill(' the-key ');
  await button('Show key').first().click();
  expect(await field.getAttribute('type')).toBe('text');
  await field.press('Enter');
  await expectNotice('Key 1 failed: disk full');

  shell.commands.set_api_key = () => [keySlot(1, { health: 'untested' })];
  shell.commands.get_app_snapshot = () => withSlots(keySlot(1));
  await button('Save & test key').click();
  await page.locator('.state-healthy').getByLabel('Saved Key 1').waitFor();
  expect(shell.sent('set_api_key')[1]).toEqual({
    slot: 1,
    key: 'the-key',
    label: 'Key 1',
    enabled: true,
  });
  expect(shell.sent('test_api_key_slot')).toEqual([{ slot: 1 }]);

  shell.commands.clear_api_key = () => [emptySlot(1, 'Key 1')];
  await button('Clear key').click();
  expect([await field.inputValue(), await field.getAttribute('type')]).toEqual(['', 'password']);
});

test('switching a slot off keeps its key and its label', async ({ openStudio, page }) => {
  const shell = await openStudio('API Key Pool', {
    ...withSlots(keySlot(2)),
    commands: { set_api_key: () => [keySlot(2, { enabled: false })] },
  });
  await page.getByRole('switch', { name: 'Enable Key 2' }).click();
  await page.locator('.state-neutral').getByRole('switch', { checked: false }).waitFor();
  expect(shell.sent('set_api_key')).toEqual([
    { slot: 2, key: null, label: 'Label 2', enabled: false },
  ]);
});

test('tests that fail are reported', async ({ openStudio, button, expectNotice }) => {
  const refused = { ok: false, message: 'HTTP 403' };
  const results = deferred<object[]>();
  await openStudio('API Key Pool', {
    ...withSlots(keySlot(1)),
    commands: { test_api_key_slot: () => refused, test_all_api_keys: () => results.promise },
  });
  await button('Test key').click();
  await expectNotice('Key 1: HTTP 403');

  await button('Test All').click();
  expect(await button('Testing…').isDisabled()).toBe(true);
  expect(await button('Test key').isDisabled()).toBe(true);
  results.resolve([refused]);
  await expectNotice('No healthy keys responded');
});

test('the details count a cooldown down, afresh with each update', async ({
  openStudio,
  button,
  page,
}) => {
  const resting = (cooldownRemainingSecs: number) =>
    keySlot(1, { health: 'cooldown', cooldownRemainingSecs, latencyEmaMs: 90, lastError: MARKUP });
  const details = textsOf(page.locator('.state-error .slot-details-dropdown > *'));
  await freezeClock(page);
  const shell = await openStudio('API Key Pool', withSlots(resting(30)));
  await button('Toggle key details').click();
  await page.clock.runFor(2500);
  await details.toEqual(['90 ms', 'Cooldown 28s', MARKUP]);

  await shell.emit('keys-updated', [resting(3)]);
  await details.toEqual(['90 ms', 'Cooldown 3s', MARKUP]);
  await page.clock.runFor(3500);
  await details.toEqual(['90 ms', MARKUP]);
});
