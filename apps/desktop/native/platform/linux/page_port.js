// The page's end of page_relay.js.
window.__MIREL_PORT__ = {
  post: (text) => void dispatchEvent(new CustomEvent('mirel-to-program', { detail: text })),
};
// A long message comes in pieces: to `onpiece`, where the page reads them as they come, or else
// joined once the last has come.
{
  const port = window.__MIREL_PORT__;
  let pieces = [];
  addEventListener('mirel-piece-to-page', ({ detail }) => {
    if (port.onpiece) port.onpiece(detail);
    else pieces.push(detail);
  });
  addEventListener('mirel-to-page', ({ detail }) => {
    const text = pieces.length ? [...pieces, detail].join('') : detail;
    pieces = [];
    port.onmessage?.(text);
  });
}
// Tells the pages on which system they are drawn; their font lists depend on it.
document.documentElement.dataset.system = 'linux';
