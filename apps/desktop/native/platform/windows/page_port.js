// The page's end of the port (platform/web_view.h), on WebView2's message channel.
if (window === window.top) {
  const channel = window.chrome.webview;
  const port = { post: (text) => channel.postMessage(text), onmessage: null };
  channel.addEventListener('message', (event) => port.onmessage?.(event.data));
  window.__MIREL_PORT__ = port;
}
