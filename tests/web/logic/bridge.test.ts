import { BackendBridge, type PageBridge } from '@web/shared/bridge';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';

let deliver: (payload: unknown) => void;

const shell = {
  invoke: vi.fn<PageBridge['invoke']>(),
  registerCallback: (callback) => ((deliver = callback), 7),
  listen: vi.fn(async () => 42),
  unlisten: vi.fn(async () => {}),
} satisfies PageBridge;

beforeEach(() => void vi.stubGlobal('window', { __MIREL_BRIDGE__: shell }));

afterEach(() => {
  vi.resetAllMocks();
  vi.unstubAllGlobals();
});

const commandsSent = () => shell.invoke.mock.calls.map(([command]) => command);

test('a key is sent trimmed and only once; a blank one as null, then as empty text', async () => {
  shell.invoke.mockRejectedValue('refused');
  await expect(BackendBridge.setApiKey(1, ' abc ')).rejects.toBe('refused');
  await expect(BackendBridge.setApiKey(1, '  ')).rejects.toBe('refused');
  expect(shell.invoke.mock.calls.map(([, args]) => args)).toEqual(
    ['abc', null, ''].map((key) => ({ slot: 1, key, label: null, enabled: null })),
  );
});

test.each([
  'not json',
  '5',
  'null',
  '[]',
  '{"config":[]}',
  '{"exportedAt":"2026-01-01"}',
  '{"config":{}}',
  '{"schemaVersion":1,"entries":[]}',
])('importing %s fails before it can reset the settings', async (text) => {
  await expect(BackendBridge.importPortableConfig(text)).rejects.toThrow();
  expect(commandsSent()).toEqual([]);
});

test('the settings of an import that the core refuses are saved the ordinary way', async () => {
  shell.invoke.mockRejectedValueOnce('missing field `exportedAt`').mockResolvedValueOnce(null);
  const applied = await BackendBridge.importPortableConfig('{"config":{"theme":"dark"}}');
  expect(applied).toEqual({ theme: 'dark' });
  expect(commandsSent()).toEqual(['import_portable_config', 'save_config']);
});

test("a failed copy falls back to the page's clipboard, and fails where there is none", async () => {
  shell.invoke.mockRejectedValue('Failed to write clipboard: busy');
  const writeText = vi.fn();
  vi.stubGlobal('navigator', { clipboard: { writeText } });
  await BackendBridge.copyToClipboard('text');
  expect(writeText).toHaveBeenCalledWith('text');

  vi.stubGlobal('navigator', {});
  await expect(BackendBridge.copyToClipboard('text')).rejects.toMatch('busy');
});

test('audio loses a data-URL prefix, and missing icons are no failure', async () => {
  shell.invoke.mockResolvedValueOnce('data:audio/wav;base64,UklG').mockRejectedValueOnce('no');
  expect(await BackendBridge.getVaultAudioBase64('a')).toBe('UklG');
  expect(await BackendBridge.getAppIconsMap()).toEqual({});
});

test('a subscription outlives a malformed event and ends when asked to', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const statuses: string[] = [];
  const unsubscribe = await BackendBridge.onHud(({ status }) => statuses.push(status));
  deliver({ status: 5 });
  deliver({ status: 'listening' });
  await unsubscribe();

  expect(statuses).toEqual(['listening']);
  expect(shell.listen).toHaveBeenCalledWith('mirel://hud-state', 7);
  expect(shell.unlisten).toHaveBeenCalledWith('mirel://hud-state', 42);
});
