// Gives the page `window.__MIREL_BRIDGE__`. It runs before the page's own scripts, on top of the
// port (platform/web_view.h); page_call.h and page_channel.h show the messages.
(() => {
  'use strict';

  const port = window.__MIREL_PORT__;
  if (!port) return;

  // Comes back with every message, which tells those for an earlier document from our own.
  const token = crypto.getRandomValues(new Uint32Array(2)).join('-');
  const pendingCalls = new Map();
  const callbacks = new Map();
  const callbackOfListener = new Map();
  let lastId = 0;

  // Half a surrogate pair has no UTF-8 form, and would make the core's reader drop the whole call.
  const wellFormed = (text) => text.replace(/\p{Surrogate}/gu, '\uFFFD');

  function invoke(command, args = {}) {
    return new Promise((resolve, reject) => {
      const id = ++lastId;
      const call = JSON.stringify({ document: token, id, command, args }, (_key, value) =>
        typeof value === 'string' ? wellFormed(value) : value,
      );
      pendingCalls.set(id, { resolve, reject });
      port.post(call);
    });
  }

  // The core holds back what it has for a listener `heldWhileHidden` while the page is hidden, and
  // so is told when it is hidden or shown, once such a callback is registered.
  let toldOfVisibility = false;
  const tellVisibility = () =>
    port.post(JSON.stringify({ document: token, hidden: document.hidden }));
  document.addEventListener('visibilitychange', () => toldOfVisibility && tellVisibility());

  // With `asPieces` the callback is given the payload as the core wrote it, JSON text, piece by
  // piece as it comes, each with whether more follow: a page can then read a long payload elsewhere
  // than on its only thread. With `heldWhileHidden` it gets nothing while the page is hidden, and
  // once it is shown only the newest payload of what came meanwhile.
  function registerCallback(callback, options) {
    const heldWhileHidden = options?.heldWhileHidden === true;
    if (heldWhileHidden && !toldOfVisibility && document.hidden) tellVisibility();
    toldOfVisibility ||= heldWhileHidden;
    callbacks.set(++lastId, { callback, asPieces: options?.asPieces === true, heldWhileHidden });
    return lastId;
  }

  async function listen(event, callbackId) {
    const args = { event, target: { kind: 'Any' }, handler: callbackId };
    if (callbacks.get(callbackId)?.heldWhileHidden) args.heldWhileHidden = true;
    const listenerId = await invoke('plugin:event|listen', args);
    callbackOfListener.set(listenerId, callbackId);
    return listenerId;
  }

  async function unlisten(event, listenerId) {
    callbacks.delete(callbackOfListener.get(listenerId));
    callbackOfListener.delete(listenerId);
    await invoke('plugin:event|unlisten', { event, eventId: listenerId });
  }

  function settle(answer) {
    if (answer.document !== token) return;
    const call = pendingCalls.get(answer.id);
    pendingCalls.delete(answer.id);
    if ('error' in answer) call?.reject(answer.error);
    else call?.resolve(answer.value);
  }

  function safely(call) {
    try {
      call();
    } catch (error) {
      console.error(error);
    }
  }

  // The payload is read once, when it is whole, and only if a callback wants it read.
  function hear(event, piece, more) {
    for (const { callback, asPieces } of event.listeners) {
      if (asPieces) safely(() => callback(piece, more));
    }
    if (event.listeners.every(({ asPieces }) => asPieces)) return;
    event.pieces.push(piece);
    if (more) return;
    safely(() => {
      const payload = JSON.parse(event.pieces.join(''));
      for (const { callback, asPieces } of event.listeners) {
        if (!asPieces) safely(() => callback(payload));
      }
    });
  }

  // The core writes an event's payload last (page_channel.cpp), so the few members before it can be
  // read without it, however long it is.
  const EVENT_HEAD = /^\{"document":("(?:[^"\\]|\\.)*"),"callbacks":\[([\d,]*)\],"payload":/;

  function eventOf(head) {
    const ours = JSON.parse(head[1]) === token;
    const ids = ours && head[2] ? head[2].split(',').map(Number) : [];
    return { listeners: ids.map((id) => callbacks.get(id)).filter(Boolean), pieces: [] };
  }

  // A long message comes in pieces, all but the last through `onpiece` (platform/web_view.h).
  let receiving = null;

  function receive(text, more) {
    if (!receiving) {
      const head = EVENT_HEAD.exec(text);
      receiving = head ? eventOf(head) : { answer: [] };
      if (head) text = text.slice(head[0].length);
    }
    const message = receiving;
    if (!more) receiving = null;
    if (message.answer) {
      message.answer.push(text);
      if (!more) settle(JSON.parse(message.answer.join('')));
    } else {
      // Without the brace that closes the message.
      hear(message, more ? text : text.slice(0, -1), more);
    }
  }

  port.onpiece = (text) => receive(text, true);
  port.onmessage = (text) => receive(text, false);

  Object.defineProperty(window, '__MIREL_BRIDGE__', {
    value: Object.freeze({ invoke, registerCallback, listen, unlisten }),
  });
})();
