import assert from 'node:assert/strict';
import { once } from 'node:events';
import { createServer } from 'node:http';

import { test } from '../support/bounded_test.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { Inspector } from '../support/virtual_desktop/inspector.mjs';
import { fillVault } from '../support/virtual_desktop/recordings.mjs';
import { prepareScene } from './scene.mjs';
import { startWindowScene } from './window_scene.mjs';

// In a frame it tries every way there is to reach the program, and tells its parent what it found.
const FOREIGN_PAGE = `<!doctype html><h1>foreign</h1><script>
  const call = JSON.stringify({ document: 'x', id: 1, command: 'clear_api_key', args: { slot: 1 } });
  const ways = {
    bridge: () => __MIREL_BRIDGE__.invoke,
    port: () => __MIREL_PORT__.post(call),
    handler: () => webkit.messageHandlers.relay.postMessage(call),
    parentBridge: () => parent.__MIREL_BRIDGE__.invoke,
    parentEvent: () => parent.dispatchEvent(new CustomEvent('mirel-to-program', { detail: call })),
  };
  const isOpen = (way) => { try { ways[way](); return true; } catch { return false; } };
  if (parent !== window) parent.postMessage(Object.keys(ways).filter(isOpen), '*');
</script>`;

async function serveForeignPage(t) {
  const server = createServer((_request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html', Connection: 'close' }).end(FOREIGN_PAGE);
  });
  t.after(() => server.close());
  await once(server.listen(0, '127.0.0.1'), 'listening');
  return `http://127.0.0.1:${server.address().port}/`;
}

// The rest of these functions run in the page.
function waysOpenToFrame(url) {
  return new Promise((resolve) => {
    addEventListener('message', ({ data }) => resolve(data));
    document.body.append(Object.assign(document.createElement('iframe'), { src: url }));
  });
}

function showOnlyLinkTo(url) {
  document.body.innerHTML = `<a href="${url}">away</a>`;
}

function rejectionOf(command, args) {
  return window.__MIREL_BRIDGE__.invoke(command, args).then(
    () => 'accepted',
    (error) => error,
  );
}

async function wordsHeardWhileSaving(words) {
  const { invoke, listen, unlisten, registerCallback } = window.__MIREL_BRIDGE__;
  const save = (word) => invoke('save_config', { config: { customVocabulary: [word] } });
  const heard = [];
  const hear = registerCallback(({ customVocabulary }) => heard.push(...customVocabulary));
  const listener = await listen('mirel://config-updated', hear);
  await Promise.all(words.map(save));
  await unlisten('mirel://config-updated', listener);
  await save('unheard');
  return heard;
}

test('a page of another origin is refused every command, in a frame or in the window', async (t) => {
  const { vendaro, studio } = await startWindowScene(t);
  const url = await serveForeignPage(t);
  const keysBefore = await vendaro.readJson('keys.json');

  assert.deepEqual(await studio.evaluate(waysOpenToFrame, url), []);

  await studio.evaluate(showOnlyLinkTo, url);
  await studio.click('a');
  await studio.untilShown('h1', 'foreign');
  const args = { slot: 1, event: 'mirel://hud-state', handler: 1 };
  for (const command of ['clear_api_key', 'get_app_snapshot', 'plugin:event|listen']) {
    const error = await studio.evaluate(rejectionOf, command, args);
    assert.equal(error, `Command ${command} not allowed by ACL`);
  }
  assert.deepEqual(await vendaro.readJson('keys.json'), keysBefore);
});

test('any text crosses the bridge as data and in order, until the page stops listening', async (t) => {
  const { studio } = await startWindowScene(t);
  const words = ['");alert(1)//', "</script>${a}`'", 'a\\\u2028\0b', '🎉'.repeat(50_000)];

  const heard = await studio.evaluate(wordsHeardWhileSaving, [...words, 'half \ud83c']);

  assert.deepEqual(heard, [...words, 'half \ufffd']);
});

test('texts longer than a piece arrive whole and in order, among short ones', async (t) => {
  const { studio } = await startWindowScene(t);
  // Each longer than one piece, and made of characters that take three and four bytes.
  const words = ['আমি'.repeat(150_000), 'short', '🎉'.repeat(100_000), 'last'];

  const heard = await studio.evaluate(wordsHeardWhileSaving, words);

  assert.deepEqual(heard, words);
});

test('the studio reads a long list of recordings as it comes, and shows the new one', async (t) => {
  const scene = await prepareScene(t);
  const { desktop, service, vendaro } = scene;
  await fillVault(vendaro, 3000);
  const inspector = await Inspector.reserve();
  await vendaro.start({ args: [], env: inspector.environment });
  const studio = await inspector.attach('index.html');
  const figures = () => studio.evaluate(() => document.querySelector('.metrics-bar')?.textContent);
  await until('the recordings', async () => (await figures())?.includes('Recordings3000 /'));

  const editor = await desktop.openTextWindow();
  service.script();
  await vendaro.dictate('hello');
  await editor.untilText('hello');
  await until('the new recording', async () => (await figures()).includes('Recordings3001 /'));
  assert.match(await figures(), /Words42,?001/);
});
