import assert from 'node:assert/strict';
import { chmod, mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from '../support/bounded_test.mjs';

import { until } from '../support/virtual_desktop/desktop.mjs';
import { Inspector } from '../support/virtual_desktop/inspector.mjs';
import { PageWindow } from '../support/virtual_desktop/page_window.mjs';
import { STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { prepareScene } from './scene.mjs';

const LINK = 'https://example.test/help';
const ENGINE_SETTINGS = [
  'WEBKIT_SKIA_ENABLE_CPU_RENDERING',
  'LP_NUM_THREADS',
  'JSC_useGenerationalGC',
  'JSC_useBaselineJIT',
];

/** Makes a script the desktop's browser; it writes the address and environment it was given. */
async function installBrowser({ environment }, report) {
  const script = join(environment.HOME, 'browser');
  await writeFile(
    script,
    `#!/bin/sh\n{ echo "$1"; env; } > "${report}.part"\nmv "${report}.part" "${report}"\n`,
  );
  await chmod(script, 0o755);
  const applications = join(environment.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    join(applications, 'test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Browser\nExec=${script} %u\nMimeType=x-scheme-handler/https;\n`,
  );
  await mkdir(environment.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    join(environment.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n',
  );
}

/** The environments of the program's web processes. */
async function webProcessEnvironments(pid) {
  const environments = [];
  for (const child of await readdir('/proc')) {
    const status = await readFile(`/proc/${child}/status`, 'utf8').catch(() => '');
    if (!status.includes('WebKitWebProc') || !status.includes(`\nPPid:\t${pid}\n`)) continue;
    environments.push((await readFile(`/proc/${child}/environ`, 'utf8')).split('\0'));
  }
  return environments;
}

test('a link opened from the studio reaches the browser without the web view engine settings', async (t) => {
  const scene = await prepareScene(t);
  const { desktop, vendaro } = scene;
  const report = join(desktop.environment.HOME, 'browser-saw');
  await installBrowser(desktop, report);
  const inspector = await Inspector.reserve();
  // One setting the user chose: that one is theirs, and every program started from here keeps it.
  const env = { ...inspector.environment, JSC_useGenerationalGC: '1' };
  await vendaro.start({ args: [], env });
  const window = await desktop.untilWindow(STUDIO_TITLE);
  const studio = new PageWindow(desktop, window, await inspector.attach('index.html'));
  await studio.untilShown('.nav-item');

  await studio.evaluate((href) => {
    const link = Object.assign(document.createElement('a'), { href, target: '_blank' });
    link.className = 'test-link';
    link.textContent = 'Help';
    link.style.cssText = 'position: fixed; left: 300px; top: 300px; z-index: 9';
    document.body.append(link);
  }, LINK);
  await studio.click('.test-link');

  const [address, ...lines] = (
    await until('the browser to start', () => readFile(report, 'utf8').catch(() => false))
  ).split('\n');
  assert.equal(address, LINK);
  const given = lines.filter((line) => ENGINE_SETTINGS.some((name) => line.startsWith(`${name}=`)));
  assert.deepEqual(given, ['JSC_useGenerationalGC=1']);

  const pages = await webProcessEnvironments(vendaro.process.pid);
  assert.ok(pages.length > 0, 'no web process found');
  for (const environment of pages) {
    assert.ok(environment.includes('JSC_useBaselineJIT=0'), environment.join(' '));
    assert.ok(environment.includes('JSC_useGenerationalGC=1'));
  }
});
