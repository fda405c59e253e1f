// The built pages on a loopback port, and the browser to open them in.

import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';
import { build, preview, type InlineConfig } from 'vite';

/** Builds into a folder of its own, so the pages are never stale and the real build stays as is. */
export async function serveBuiltPages() {
  const outDir = await mkdtemp(join(tmpdir(), 'mirel-pages-'));
  const config: InlineConfig = {
    root: fileURLToPath(new URL('../../../apps/desktop/web', import.meta.url)),
    logLevel: 'error',
    build: { outDir },
    preview: { port: 0 },
  };
  await build(config);
  const server = await preview(config);
  return {
    url: server.resolvedUrls!.local[0]!,
    async close() {
      await server.close();
      await rm(outDir, { recursive: true });
    },
  };
}

export function launchChromium(): Promise<Browser> {
  const folders = (process.env.PATH ?? '').split(delimiter);
  const executablePath = folders.map((folder) => join(folder, 'chromium')).find(existsSync);
  if (!executablePath) throw new Error('chromium is not on the PATH');
  // No host name resolves, so the pages run as they do offline.
  const args = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
  return chromium.launch({ executablePath, args });
}
