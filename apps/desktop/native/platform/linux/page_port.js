// The page's end of page_relay.js.
window.__MIREL_PORT__ = {
  post: (text) => void dispatchEvent(new CustomEvent('mirel-to-program', { detail: text })),
};
addEventListener('mirel-to-page', ({ detail }) => window.__MIREL_PORT__.onmessage?.(detail));
// The pages leave the fonts of other systems out of their font lists here.
document.documentElement.dataset.system = 'linux';
