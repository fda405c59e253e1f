import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmod, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from '../../support/bounded_test.mjs';

import { until } from '../../support/virtual_desktop/desktop.mjs';
import { Processes } from '../../support/virtual_desktop/processes.mjs';
import { PREFIX, startWine } from '../../support/wine/wine.mjs';

const SERVER_ARGS = ['--foreground', '--persistent'];
const REAL_SERVER = execFileSync('which', ['wineserver']).toString().trim();

// The prefix is made first, since its making waits for every server of it to end.
async function makePrefix() {
  await (await startWine()).stop();
}

/** Has the Wine that starts next find `script`, a shell script, as its wineserver. */
async function replaceServer(t, script) {
  const folder = await mkdtemp(join(tmpdir(), 'wineserver-'));
  const path = process.env.PATH;
  t.after(async () => {
    process.env.PATH = path;
    await rm(folder, { recursive: true, force: true });
  });
  const server = join(folder, 'wineserver');
  await writeFile(server, `#!/bin/sh\n${script}\n`);
  await chmod(server, 0o755);
  process.env.PATH = `${folder}:${path}`;
}

test('a Wine server that already runs for the prefix is used', async (t) => {
  await makePrefix();
  const processes = new Processes({ PATH: process.env.PATH, WINEPREFIX: PREFIX });
  t.after(() => processes.stopAll());
  const earlier = processes.spawn('wineserver', SERVER_ARGS, { stopSignal: 'SIGINT' });
  await until('the earlier server', () => processes.run('wineserver', ['-k0']).then(() => true));
  // Busy with another program, it leaves the first question unanswered, by when the second server
  // has given way to it.
  await replaceServer(
    t,
    `[ "$1" = -k0 ] && [ ! -e "$0.asked" ] && touch "$0.asked" && exit 1\nexec ${REAL_SERVER} "$@"`,
  );

  const wine = await startWine();
  await wine.stop();

  assert.equal(earlier.hasExited, false);
});

test('a Wine server that ends by itself is reported at once, in its own words', async (t) => {
  await makePrefix();
  // It answers no question, and says why it cannot serve.
  await replaceServer(t, '[ "$1" = -k0 ] || echo "no room for the socket" >&2\nexit 1');

  await assert.rejects(startWine(), {
    message: `Stopped waiting for the Wine server: wineserver ${SERVER_ARGS.join(' ')} ended: no room for the socket\n`,
  });
});
