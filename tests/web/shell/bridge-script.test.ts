import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';
import { expect, test, vi } from 'vitest';

const SCRIPT = readFileSync(
  new URL('../../../apps/desktop/native/shell/bridge.js', import.meta.url),
  'utf8',
);

/** One document with the shell's bridge script in it. The test plays the core. */
function openDocument() {
  const sent: { document: string; id: number; [member: string]: any }[] = [];
  const port = {
    post: (text: string) => sent.push(JSON.parse(text)),
    onmessage: (_: string) => {},
  };
  const window: any = { __MIREL_PORT__: port };
  const document = Object.assign(new EventTarget(), { hidden: false });
  runInNewContext(SCRIPT, { window, document, crypto, console: { error: () => {} } });
  const setHidden = (next: boolean) => {
    document.hidden = next;
    document.dispatchEvent(new Event('visibilitychange'));
  };
  const deliver = (message: object) => port.onmessage(JSON.stringify(message));
  /** Hands the message over cut into pieces of `size` characters, as a port may. */
  const deliverInPieces = (message: object, size: number) => {
    const text = JSON.stringify(message);
    for (let at = 0; at + size < text.length; at += size) {
      (port as any).onpiece(text.slice(at, at + size));
    }
    port.onmessage(text.slice(Math.floor((text.length - 1) / size) * size));
  };
  return { bridge: window.__MIREL_BRIDGE__, sent, deliver, deliverInPieces, setHidden };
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

test('a long event in pieces reaches a reader of pieces as it comes, and the others whole', async () => {
  const { bridge, sent, deliverInPieces } = openDocument();
  const pieces: [string, boolean][] = [];
  const whole = vi.fn();
  const callbacks = [
    bridge.registerCallback((piece: string, more: boolean) => pieces.push([piece, more]), {
      asPieces: true,
    }),
    bridge.registerCallback(whole),
  ];
  bridge.listen('vault', callbacks[0]);
  const payload = [{ id: 'a', transcript: 'আমি বিকেলে দেখে নেব' }, { id: 'b' }];

  deliverInPieces({ document: sent[0]!.document, callbacks, payload }, 70);

  expect(pieces.length).toBeGreaterThan(1);
  expect(pieces.map(([, more]) => more)).toEqual([...pieces.slice(1).map(() => true), false]);
  expect(JSON.parse(pieces.map(([piece]) => piece).join(''))).toEqual(payload);
  expect(whole).toHaveBeenCalledExactlyOnceWith(payload);
});

test('an answer in pieces settles its call, and the next message is read afresh', async () => {
  const { bridge, sent, deliver, deliverInPieces } = openDocument();
  const call = bridge.invoke('get_app_snapshot', {});
  const heard = vi.fn();
  const callback = bridge.registerCallback(heard);
  bridge.listen('tick', callback);
  const value = { vault: Array.from({ length: 20 }, (_, index) => ({ id: `recording-${index}` })) };

  deliverInPieces({ ...sent[0], value }, 64);
  deliver({ document: sent[0]!.document, callbacks: [callback], payload: 7 });

  await expect(call).resolves.toEqual(value);
  expect(heard).toHaveBeenCalledExactlyOnceWith(7);
});

test('the core is told when the page is hidden or shown once a listener is to be held meanwhile', () => {
  const { bridge, sent, setHidden } = openDocument();
  const told = () => sent.filter((message) => 'hidden' in message).map(({ hidden }) => hidden);
  const ignore = () => {};
  setHidden(true);
  bridge.listen('tick', bridge.registerCallback(ignore));
  expect(told()).toEqual([]);

  bridge.listen('vault', bridge.registerCallback(ignore, { heldWhileHidden: true }));
  setHidden(false);
  setHidden(true);
  expect(told()).toEqual([true, false, true]);
  const listens = sent.filter(({ command }) => command === 'plugin:event|listen');
  expect(listens.map(({ args }) => [args.event, args.heldWhileHidden])).toEqual([
    ['tick', undefined],
    ['vault', true],
  ]);
});
