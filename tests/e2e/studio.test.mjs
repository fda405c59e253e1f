import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { test } from '../support/bounded_test.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { Inspector } from '../support/virtual_desktop/inspector.mjs';
import { API_KEY, PUSH_TO_TALK, STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { prepareScene } from './scene.mjs';
import { findWindowOfType, startWindowScene, untilDialog } from './window_scene.mjs';

const TEXT_WINDOW_ICON_RGBA = [0x2e, 0x7d, 0x32, 0xff];
// A quick typist's pace.
const KEY_INTERVAL_MS = 30;

// Runs in the page.
async function firstPixelOf(selector) {
  const image = document.querySelector(selector);
  await image.decode();
  const canvas = document.createElement('canvas').getContext('2d');
  canvas.drawImage(image, 0, 0);
  return [...canvas.getImageData(0, 0, 1, 1).data];
}

async function chooseFile(scene, path) {
  await untilDialog(scene);
  await scene.desktop.xdotool('key', 'ctrl+l', 'ctrl+a');
  await scene.desktop.xdotool('type', path);
  // The dialog ignores Return while it reads a folder. One too many must not open it again.
  await scene.studio.evaluate(() => document.activeElement.blur());
  await until('the dialog to close', async () => {
    await scene.desktop.xdotool('key', 'Return');
    return !(await findWindowOfType(scene, 'DIALOG'));
  });
}

test('a key that is typed into the studio is stored, tested and never shown again', async (t) => {
  const { desktop, service, vendaro, studio } = await startWindowScene(t, { keys: [] });

  await studio.click('.nav-item', 'API Key Pool');
  await studio.click('.slot-card input');
  await studio.untilShown('.slot-card input:focus');
  await desktop.xdotool('type', API_KEY);
  await desktop.xdotool('key', 'Return');

  await studio.untilShown('.slot-card.state-healthy');
  const [slot] = (await vendaro.readJson('keys.json')).slots;
  assert.deepEqual([slot.key, slot.health], [API_KEY, 'healthy']);
  assert.equal(service.received.sockets[0].key, API_KEY);
  const shown = await studio.evaluate(() => document.querySelector('.slot-card input').value);
  assert.equal(shown, 'key-fo••••vice');
});

test("a dictation appears in the open vault with its application's icon, and plays", async (t) => {
  const config = { soundEffectsEnabled: false };
  const { desktop, vendaro, studio } = await startWindowScene(t, { config });
  await studio.click('.nav-item', 'Audio Vault');

  await desktop.openTextWindow();
  await vendaro.dictate('hello বাংলায় 🎉');
  await studio.untilShown('.vault-transcript', 'hello বাংলায় 🎉');
  await desktop.focusWindow(STUDIO_TITLE);
  const icon = await until('the icon', () => studio.evaluate(firstPixelOf, '.vault-card img'));
  assert.deepEqual(icon, TEXT_WINDOW_ICON_RGBA);

  const speakers = ['--device=speakers.monitor', '--format=u8', '--latency-msec=50'];
  let heardSound = false;
  desktop.processes.spawn('parec', speakers).stdout.on('data', (samples) => {
    heardSound ||= samples.some((sample) => Math.abs(sample - 128) > 16);
  });
  await studio.click('.wav-play-btn');
  await until('sound from the speakers', () => heardSound);
  // The web view plays audio through GStreamer, and asks for elements that it uses on the way.
  assert.doesNotMatch(vendaro.process.errorOutput, /GStreamer|WebVTT/);
});

test('exported settings land in the chosen file, and importing it applies them', async (t) => {
  const scene = await startWindowScene(t, { config: { customVocabulary: ['বাংলা'] } });
  const { desktop, vendaro, studio } = scene;
  const folder = join(desktop.folder, 'backup');
  const file = join(folder, 'settings.json');
  await mkdir(folder);
  await studio.click('.nav-item', 'Settings');

  await studio.click('button', 'Export');
  await chooseFile(scene, file);
  const bundle = await until('the file', async () => JSON.parse(await readFile(file, 'utf8')));
  assert.deepEqual(bundle.config.customVocabulary, ['বাংলা']);

  bundle.config.theme = 'dark';
  await writeFile(file, JSON.stringify(bundle));
  await studio.click('button', 'Import');
  await chooseFile(scene, file);
  await studio.untilShown('html[data-theme=dark]');
  assert.deepEqual(await vendaro.readJson('config.json'), bundle.config);
});

// Runs in the page: from now on notes each element that names its shadow's image before the image
// has come in, which it would be drawn without any shadow until it came.
function noteShadowsNamedEarly() {
  // The address of the image that frames an element, or '' for none.
  window.shadowImageOf = (element) =>
    getComputedStyle(element)
      .getPropertyValue('--drawn-image')
      .replace(/^\s*url\(|\)\s*$/g, '')
      // The engine gives the address back with its punctuation escaped.
      .replace(/\\(.)/g, '$1');
  window.namedEarly = [];
  new MutationObserver((records) => {
    for (const { target } of records) {
      if (!target.dataset.drawnShadow) continue;
      // One that has come is there at once for another image of the same address.
      const image = new Image();
      image.src = window.shadowImageOf(target);
      if (!image.complete) window.namedEarly.push(target.className);
    }
  }).observe(document.body, { subtree: true, attributeFilter: ['data-drawn-shadow'] });
}

test('in a theme just chosen, no card or button is drawn without its shadow', async (t) => {
  const { studio } = await startWindowScene(t, { config: { theme: 'light' } });
  await studio.untilShown('html[data-shadow-images] .metrics-bar[data-drawn-shadow]');
  await studio.evaluate(noteShadowsNamedEarly);
  const figuresImage = () =>
    studio.evaluate(() => window.shadowImageOf(document.querySelector('.metrics-bar')));
  const inLight = await figuresImage();

  await studio.click('button[aria-label="Theme: Dark"]');
  await studio.untilShown('html[data-theme=dark][data-shadow-images]');
  await until('the figures to take their dark image', async () => {
    const image = await figuresImage();
    return image !== inLight && image !== '';
  });
  assert.deepEqual(await studio.evaluate(() => window.namedEarly), []);
});

test('on Linux the designed faces are named once the web fonts have come', async (t) => {
  const { studio } = await startWindowScene(t);
  await studio.untilShown('.metric-value.mono');
  const families = () =>
    studio.evaluate(() =>
      ['body', '.metric-value.mono'].map(
        (selector) => getComputedStyle(document.querySelector(selector)).fontFamily,
      ),
    );
  assert.deepEqual(await families(), [
    'mirel-system-sans, sans-serif, "Noto Sans Bengali"',
    'mirel-system-mono, monospace',
  ]);

  // What the sheet does once loaded; here nothing can reach the network.
  await studio.evaluate(() => {
    document.querySelector('link[href^="https://fonts.googleapis.com/"][rel="stylesheet"]').media =
      'all';
  });
  assert.deepEqual(await families(), [
    '"Plus Jakarta Sans", "Noto Sans Bengali", sans-serif',
    '"JetBrains Mono", monospace',
  ]);
});

// Runs in the page: the faces that the program gave it, and how each has fared.
function systemFaces() {
  const faces = [...document.fonts].filter((face) => face.family.startsWith('mirel-system-'));
  return {
    families: document.documentElement.dataset.systemFaces,
    faces: faces.map(({ family, weight, status }) => `${family} ${weight} ${status}`),
  };
}

// Every weight that a style sheet can name.
const WEIGHTS = [100, 200, 300, 400, 500, 600, 700, 800, 900];

// Runs in the page: the weights at which a face draws other letters than the family it stands for.
function drawnApart(face, family, weights) {
  const pixels = (font) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    context.fillText('Vendaro — Push-to-Talk 0 / 0.0m', 4, 40);
    return context.getImageData(0, 0, 300, 60).data.join();
  };
  return weights.filter(
    (weight) => pixels(`${weight} 24px ${face}`) !== pixels(`${weight} 24px ${family}`),
  );
}

test("on Linux both pages draw from the files of the system's own faces", async (t) => {
  const { studio, pill } = await startWindowScene(t);
  const expected = ['sans', 'mono'].flatMap((kind) =>
    WEIGHTS.map((weight) => `mirel-system-${kind} ${weight} loaded`),
  );
  for (const page of [studio, pill]) {
    assert.deepEqual(await page.evaluate(systemFaces), { families: 'sans mono', faces: expected });
  }
  for (const [face, family] of [
    ['mirel-system-sans', 'sans-serif'],
    ['mirel-system-mono', 'monospace'],
  ]) {
    assert.deepEqual(await studio.evaluate(drawnApart, face, family, WEIGHTS), [], face);
  }
});

// Runs in the page: from now on counts the transitions that a shown page starts.
function countTransitions() {
  if (!window.transitionsStarted) {
    document.addEventListener('transitionrun', () => window.transitionsStarted.count++);
  }
  window.transitionsStarted = { count: 0 };
}

// Runs in the page. Reading the style is what starts the transitions of the changes before it,
// even in a hidden page, which sends no events.
function transitionsSinceCounted() {
  for (const element of document.querySelectorAll('*')) getComputedStyle(element).color;
  const running = document.getAnimations().filter((each) => each instanceof CSSTransition);
  return Math.max(running.length, window.transitionsStarted.count);
}

test('the studio starts no transitions while it is hidden, and does again once shown', async (t) => {
  const { desktop, vendaro } = await prepareScene(t);
  const inspector = await Inspector.reserve();
  await vendaro.start({ env: inspector.environment });
  const studio = await inspector.attach('index.html');
  const editor = await desktop.openTextWindow();
  // Its Dictate button changes colour while the key is held, and the copy button of the text heard
  // fades in.
  const transitionsWhileDictating = async () => {
    const expected = `${editor.text}hello`;
    await studio.evaluate(countTransitions);
    await desktop.keyboard.press(PUSH_TO_TALK);
    await vendaro.sayToService('hello');
    const whileHeld = await studio.evaluate(transitionsSinceCounted);
    await desktop.keyboard.release(PUSH_TO_TALK);
    await editor.untilText(expected);
    return Math.max(whileHeld, await studio.evaluate(transitionsSinceCounted));
  };

  assert.equal(await transitionsWhileDictating(), 0);
  vendaro.launch();
  await desktop.untilWindow(STUDIO_TITLE);
  await until('the studio to be shown', () => studio.evaluate(() => !document.hidden));
  await desktop.focusWindow('Notes');
  assert.ok((await transitionsWhileDictating()) > 0);
});

// Runs in the page: counts the buttons taken out of it.
function countRemovedButtons() {
  window.removedButtons = 0;
  new MutationObserver((records) => {
    for (const { removedNodes } of records) {
      for (const node of removedNodes) {
        if (node instanceof HTMLButtonElement) window.removedButtons += 1;
        if (node instanceof Element)
          window.removedButtons += node.querySelectorAll('button').length;
      }
    }
  }).observe(document.body, { childList: true, subtree: true });
}

// Runs in the page: counts the events that the core sends it.
function countEvents() {
  window.events = 0;
  const port = window.__MIREL_PORT__;
  for (const name of ['onmessage', 'onpiece']) {
    const deliver = port[name];
    port[name] = (text) => {
      if (text.startsWith('{"document":') && text.includes('"callbacks":')) window.events += 1;
      deliver(text);
    };
  }
}

test('the closed studio is sent nothing for the dictations, and shows where they left it once opened', async (t) => {
  const { desktop, vendaro } = await prepareScene(t);
  const inspector = await Inspector.reserve();
  await vendaro.start({ env: inspector.environment });
  const studio = await inspector.attach('index.html');
  const pill = await inspector.attach('overlay.html');
  await studio.evaluate(countRemovedButtons);
  await studio.evaluate(countEvents);
  const editor = await desktop.openTextWindow();

  // Each would tell it of its statuses and its recording, and show the button that cancels it.
  for (const words of ['one', 'two', 'three']) {
    const expected = `${editor.text}${words}`;
    await vendaro.dictate(words);
    await editor.untilText(expected);
  }
  const idle = () => pill.evaluate(() => !!document.querySelector('.hud-pill.state-idle'));
  await until('the pill to rest', idle);
  assert.equal(await studio.evaluate(() => window.events), 0);
  assert.equal(await studio.evaluate(() => window.removedButtons), 0);

  // Opened, it shows the recordings, and casts its shadows from images.
  vendaro.launch();
  await desktop.untilWindow(STUDIO_TITLE);
  const recordings = () =>
    studio.evaluate(() => document.querySelectorAll('.metric-value')[2]?.textContent ?? '');
  await until('the three recordings to be counted', async () =>
    (await recordings()).startsWith('3 /'),
  );
  const framed = () =>
    studio.evaluate(() => !!document.querySelector('.btn-primary[data-drawn-shadow]'));
  await until('the Dictate button to be framed', framed);
});

test('without a compositor the studio draws again what another window uncovers', async (t) => {
  const { desktop, studio } = await startWindowScene(t);
  await studio.evaluate(() => {
    document.body.replaceChildren();
    document.body.style.cssText = 'height: 100vh; background: red';
  });
  const untilColour = (colour) =>
    until(`the colour ${colour}`, async () => (await desktop.colourAt(200, 200)) === colour);
  await untilColour('ff0000');
  await desktop.openTextWindow();

  // Repeated, because the first time the change of focus redraws everything anyway.
  for (let round = 0; round < 3; round++) {
    await desktop.xdotool('getactivewindow', 'windowmove', 0, 0);
    await untilColour('ffffff');
    await desktop.xdotool('getactivewindow', 'windowmove', 600, 400);
    await untilColour('ff0000');
  }
});

test('text typed fast into one field and then the next lands whole in each', async (t) => {
  const { desktop, vendaro, studio } = await startWindowScene(t);
  await studio.click('.nav-item', 'Dictionary');
  const replacement = await studio.locate('.snippet-add-row .snippet-replacement-input');
  const add = await studio.locate('.snippet-add-row .btn');
  await studio.click('.snippet-add-row .snippet-trigger-input');
  await studio.untilShown('.snippet-add-row .snippet-trigger-input:focus');

  await desktop.keyboard.type('sign off', KEY_INTERVAL_MS);
  await studio.clickAt(replacement);
  await desktop.keyboard.type('Best regards, Ana', KEY_INTERVAL_MS);
  await studio.clickAt(add);

  const saved = await until(
    'a saved snippet',
    async () => (await vendaro.readJson('config.json')).snippets?.[0],
  );
  assert.deepEqual(saved, { trigger: 'sign off', replacement: 'Best regards, Ana' });
});
