import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  cacheDir: '../../node_modules/.vite',
  resolve: { alias: { '@web': fileURLToPath(new URL('../../apps/desktop/web', import.meta.url)) } },
  test: {
    // Generous, because these limits only have to catch a hang, even on a busy machine.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    expect: { poll: { timeout: 15_000 } },
    maxWorkers: 3,
    globalSetup: 'support/global-setup.ts',
  },
});
