import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';
import { expect, test, vi } from 'vitest';

const SCRIPT = readFileSync(
  new URL('../../../apps/desktop/native/shell/bridge.js', import.meta.url),
  'utf8',
);

/** One document with the shell's bridge script in it. The test plays the core. */
function openDocument() {
  const sent: { document: string; id: number }[] = [];
  const port = {
    post: (text: string) => sent.push(JSON.parse(text)),
    onmessage: (_: string) => {},
  };
  const window: any = { __MIREL_PORT__: port };
  runInNewContext(SCRIPT, { window, crypto, console: { error: () => {} } });
  const deliver = (message: object) => port.onmessage(JSON.stringify(message));
  return { bridge: window.__MIREL_BRIDGE__, sent, deliver };
}

test("an answer meant for an earlier document does not settle this one's call", async () => {
  const [earlier, later] = [openDocument(), openDocument()];
  earlier.bridge.invoke('slow', {});
  const call = later.bridge.invoke('other', {});

  later.deliver({ ...earlier.sent[0], value: 'stale' });
  later.deliver({ ...later.sent[0], error: 'its own' });

  await expect(call).rejects.toBe('its own');
});

test('a callback that throws does not keep an event from the others', () => {
  const { bridge, sent, deliver } = openDocument();
  const heard = vi.fn();
  const callbacks = [() => JSON.parse('broken'), heard].map(bridge.registerCallback);
  bridge.listen('tick', callbacks[0]);

  deliver({ document: sent[0]!.document, callbacks, payload: 7 });

  expect(heard).toHaveBeenCalledExactlyOnceWith(7);
});
