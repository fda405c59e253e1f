import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';

const FAVICON = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect width="32" height="32" rx="8" fill="#141413"/>
<rect x="7" y="12" width="3" height="8" rx="1.5" fill="#F7F6F2"/>
<rect x="12" y="8" width="3" height="16" rx="1.5" fill="#E54D2E"/>
<rect x="17" y="10" width="3" height="12" rx="1.5" fill="#F7F6F2"/>
<rect x="22" y="13" width="3" height="6" rx="1.5" fill="#F7F6F2"/>
</svg>`;

const WEB_FONTS =
  'https://fonts.googleapis.com/css2' +
  '?family=JetBrains+Mono:wght@400;500;600' +
  '&family=Noto+Sans+Bengali:wght@400;500;600;700' +
  '&family=Plus+Jakarta+Sans:wght@400;500;600;700' +
  '&display=swap';

/** Gives both pages the same icon and fonts. */
const sharedHead: Plugin = {
  name: 'shared-head',
  transformIndexHtml: () =>
    [
      {
        rel: 'icon',
        type: 'image/svg+xml',
        href: `data:image/svg+xml,${encodeURIComponent(FAVICON)}`,
      },
      { rel: 'preconnect', href: 'https://fonts.googleapis.com' },
      { rel: 'preconnect', href: 'https://fonts.gstatic.com', crossorigin: true },
      // A print sheet blocks neither painting nor scripts, so a slow network costs no time.
      { rel: 'stylesheet', href: WEB_FONTS, media: 'print', onload: "this.media='all'" },
    ].map((attrs) => ({ tag: 'link', attrs, injectTo: 'head' })),
};

const page = (name: string) => fileURLToPath(new URL(name, import.meta.url));

export default defineConfig({
  appType: 'mpa',
  plugins: [sharedHead],
  cacheDir: '../../../node_modules/.vite',
  server: { host: '127.0.0.1' },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2023',
    modulePreload: { polyfill: false },
    rollupOptions: {
      input: { main: page('index.html'), overlay: page('overlay.html') },
      output: {
        chunkFileNames: 'assets/shared-[hash].js',
        assetFileNames: 'assets/style-[hash][extname]',
      },
    },
  },
});
