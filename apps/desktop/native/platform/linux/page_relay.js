// Carries texts between the page's port (page_port.js) and the program.
//
// WebKit does not say who sent a script message, so the page must not be able to send one. This
// script runs only in the top frame, in a world of its own that the page cannot reach, and only
// that world has the message handler. The address it reports is therefore the sender's true one. A
// frame of another origin cannot use the relay either: it may not dispatch events on this window.
{
  const documentId = crypto.getRandomValues(new Uint32Array(2)).join('-');
  const send = (text) =>
    webkit.messageHandlers.relay.postMessage({ documentId, url: location.href, text });

  addEventListener('mirel-to-program', ({ detail }) => {
    if (typeof detail === 'string') send(detail);
  });

  // What was on its way when the window turned to another page is not for that page to read. A
  // long message comes in pieces, each passed on as it comes: the page's world gets a copy of
  // every text, and a copy of a whole long one at once stopped both pages for a while.
  globalThis.deliver = (addressee, text, more) => {
    if (addressee !== documentId) return;
    const type = more ? 'mirel-piece-to-page' : 'mirel-to-page';
    dispatchEvent(new CustomEvent(type, { detail: text }));
  };

  // Each key and button that the page has begun on lets the program pass on what came after it.
  const seen = (handler) => (event) =>
    event.isTrusted && webkit.messageHandlers[handler].postMessage(null);
  for (const type of ['keydown', 'keyup']) addEventListener(type, seen('keySeen'), true);
  for (const type of ['mousedown', 'mouseup']) addEventListener(type, seen('buttonSeen'), true);

  // A message without a text announces the document.
  send(undefined);
}
