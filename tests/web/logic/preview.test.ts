import { PreviewBackend } from '@web/shared/preview/backend';
import { afterEach, beforeEach, expect, onTestFinished, test, vi } from 'vitest';

let stored: string | null;

beforeEach(() => {
  stored = null;
  vi.useFakeTimers();
  vi.stubGlobal('BroadcastChannel', undefined);
  vi.stubGlobal('localStorage', {
    getItem: () => stored,
    setItem: (_key: string, text: string) => (stored = text),
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function openPreview() {
  const backend = new PreviewBackend();
  onTestFinished(() => backend.dispose());
  return backend;
}

const wait = (ms: number) => vi.advanceTimersByTimeAsync(ms);

async function outcomeOf<T>(operation: Promise<T>): Promise<T> {
  return (await Promise.all([operation, wait(2000)]))[0];
}

test.each([null, 'not json', '{}'])('with %s in storage the demo state is shown', async (text) => {
  stored = text;
  const backend = openPreview();
  const { vault, avgRttMs, hydrogenStatus } = backend.getSnapshot();
  expect(vault.map(({ wordCount }) => wordCount)).toEqual([13, 25, 9, 6]);
  expect(hydrogenStatus).toMatchObject({ dailyRequestsCapacity: 60, activeSlot: 1 });
  expect(avgRttMs).toBe(132);

  await wait(24_000);
  expect(backend.getSnapshot().avgRttMs, 'the third key has cooled down').toBe(149);
});

test('changes survive a reload, and no key is stored', () => {
  const backend = openPreview();
  backend.importPortableConfig('{"theme":"dark","hydrogenVocab":{"enabled":true}}');
  backend.keys.setApiKey(4, ' AIzaSy-the-secret-1234 ', null, null);
  expect(stored).not.toContain('secret');

  const { config, keyPool } = openPreview().getSnapshot();
  expect(config).toMatchObject({
    theme: 'dark',
    hydrogenVocab: { enabled: true, maxVocabularySize: 1000 },
  });
  expect(keyPool.slots[3]).toMatchObject({ maskedKey: 'AIzaSy••••1234', label: 'Key #4' });
});

test('dictations pass through every stage, in Bengali and English by turns', async () => {
  const backend = openPreview();
  for (const language of ['bn-BD', 'en-US', 'bn-BD']) {
    const statuses = new Set<string>();
    backend.on('hud', ({ status }) => statuses.add(status));
    await backend.dictation.startDictation(' ');
    await wait(380 + 3000);
    const { interimText } = backend.getSnapshot().hud;
    backend.dictation.stopDictation();
    await wait(520);

    expect([...statuses]).toEqual(['connecting', 'listening', 'processing', 'inserted']);
    const recorded = backend.getSnapshot().vault[0]!;
    expect(recorded).toMatchObject({ detectedLanguage: language, durationMs: 3000 });
    expect(recorded.transcript.slice(0, -1)).toBe(interimText);
  }
});

test("a cancel withdraws the earlier dictation's timers", async () => {
  const backend = openPreview();
  await backend.dictation.startDictation(null);
  backend.dictation.stopDictation();
  backend.dictation.cancelDictation();
  const onLevels = vi.fn();
  backend.on('levels', onLevels);
  await wait(2000);

  expect(backend.getSnapshot().hud.status).toBe('idle');
  expect(backend.getSnapshot().vault).toHaveLength(4);
  expect(onLevels).not.toHaveBeenCalled();
});

test('a microphone granted after the dictation has ended is released at once', async () => {
  const stop = vi.fn();
  const getUserMedia = async () => ({ getTracks: () => [{ stop }] });
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia } });
  const { dictation } = openPreview();
  const starting = dictation.startDictation(null);
  dictation.cancelDictation();
  await starting;
  expect(stop).toHaveBeenCalledOnce();
});

test('a key passes its test unless it is missing or labelled invalid', async () => {
  const { keys } = openPreview();
  keys.setApiKey(2, '', 'An INVALID one', null);
  expect((await outcomeOf(keys.testAllApiKeys())).map(({ message }) => message)).toEqual([
    'Verified (127 ms RTT)',
    'HTTP 403: API key not valid',
    'Verified (165 ms RTT)',
  ]);
  keys.clearApiKey(1);
  expect((await outcomeOf(keys.testApiKeySlot(1))).message).toBe('API key is empty.');
  expect(keys.pickActiveSlot()).toBe(3);
});

test('a recording sounds for as long as it lasted, until it is deleted', async () => {
  const { vault } = openPreview();
  const wav = () => Buffer.from(vault.getVaultAudioBase64('preview-rec-1'), 'base64');
  expect(wav().readUInt32LE(40)).toBe(4200 * 32);
  expect(wav().length).toBe(44 + 4200 * 32);

  expect(vault.deleteVaultEntry('preview-rec-1')).toBe(true);
  expect(vault.deleteVaultEntry('preview-rec-1')).toBe(false);
  await expect(outcomeOf(vault.retranscribeVaultEntry('preview-rec-1'))).rejects.toThrow(
    'Vault entry preview-rec-1 not found',
  );
});

test('the learner adds two terms a run until it has none left', async () => {
  const { learner } = openPreview();
  const totals = [];
  for (let run = 0; run < 3; run++) {
    totals.push((await outcomeOf(learner.runHydrogenVocabSyncNow())).vocabTotal);
  }
  expect(totals).toEqual([20, 22, 22]);
  expect(learner.getHydrogenStatus()).toMatchObject({ dailyRequestsUsed: 3, totalTermsLearned: 4 });
});
