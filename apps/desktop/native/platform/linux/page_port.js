// The page's end of page_relay.js.
window.__MIREL_PORT__ = {
  post: (text) => void dispatchEvent(new CustomEvent('mirel-to-program', { detail: text })),
};
addEventListener('mirel-to-page', ({ detail }) => window.__MIREL_PORT__.onmessage?.(detail));
// Tells the pages on which system they are drawn; their font lists depend on it.
document.documentElement.dataset.system = 'linux';
