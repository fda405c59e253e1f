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

  function registerCallback(callback) {
    callbacks.set(++lastId, callback);
    return lastId;
  }

  async function listen(event, callbackId) {
    const args = { event, target: { kind: 'Any' }, handler: callbackId };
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
    const call = pendingCalls.get(answer.id);
    pendingCalls.delete(answer.id);
    if ('error' in answer) call?.reject(answer.error);
    else call?.resolve(answer.value);
  }

  function notify(event) {
    for (const id of event.callbacks) {
      try {
        callbacks.get(id)?.(event.payload);
      } catch (error) {
        console.error(error);
      }
    }
  }

  port.onmessage = (text) => {
    const message = JSON.parse(text);
    if (message.document !== token) return;
    if ('callbacks' in message) notify(message);
    else settle(message);
  };

  Object.defineProperty(window, '__MIREL_BRIDGE__', {
    value: Object.freeze({ invoke, registerCallback, listen, unlisten }),
  });
})();
