import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

import { test } from '../support/bounded_test.mjs';
import { until } from '../support/virtual_desktop/desktop.mjs';
import { PILL_TITLE, PUSH_TO_TALK, STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { findWindowOfType, startWindowScene } from './window_scene.mjs';

// Points of the pill's window, which is much larger than the pill.
const WINDOW_WIDTH = 280;
const MIDDLE = [140, 34];
const BESIDE_THE_PILL = [20, 34];

/** Puts a text window, which is white, right behind the pill. */
async function openEditorBehindPill({ desktop }) {
  const editor = await desktop.openTextWindow();
  await desktop.xdotool('getactivewindow', 'windowmove', '--sync', 300, 500);
  await desktop.xdotool('getactivewindow', 'windowsize', '--sync', 700, 380);
  return editor;
}

async function moveMouseTo({ desktop, pill }, point) {
  await desktop.xdotool('mousemove', '--window', pill.id, ...point);
  return (await desktop.xdotool('getmouselocation')).match(/x:(\d+) y:(\d+)/).slice(1);
}

async function isWhiteAt(scene, point) {
  return (await scene.desktop.colourAt(...(await moveMouseTo(scene, point)))) === 'ffffff';
}

for (const compositor of [true, false]) {
  const setting = compositor ? 'with a compositor' : 'without a compositor';

  test(`${setting} only the pill is seen and clicked, and it leaves the focus alone`, async (t) => {
    const config = { pillPosition: 'bottom_center' };
    const scene = await startWindowScene(t, { compositor, config });
    const { desktop, vendaro, pill } = scene;
    const editor = await openEditorBehindPill(scene);

    await until('the pill alone', async () => {
      return (await isWhiteAt(scene, BESIDE_THE_PILL)) && !(await isWhiteAt(scene, MIDDLE));
    });

    const eventsBefore = editor.events.length;
    await pill.click('.hud-pill');
    await vendaro.sayToService('hello world');
    await pill.click('.hud-pill.state-listening');
    await editor.untilText('hello world');
    assert.ok(!editor.events.slice(eventsBefore).includes('focus out'));

    await desktop.focusWindow(STUDIO_TITLE);
    await until('a click beside the pill to reach the window behind', async () => {
      await moveMouseTo(scene, [BESIDE_THE_PILL[0], 60]);
      await desktop.xdotool('click', 1);
      return (await desktop.xdotool('getactivewindow', 'getwindowname')) === editor.title;
    });
  });
}

// Runs in the page: counts the elements put into it or taken out of it.
function countElementChanges() {
  window.elementChanges = 0;
  new MutationObserver((records) => {
    for (const { addedNodes, removedNodes } of records) {
      for (const node of [...addedNodes, ...removedNodes])
        if (node instanceof Element) window.elementChanges += 1;
    }
  }).observe(document.body, { childList: true, subtree: true });
}

test('the pill builds nothing anew for each dictation', async (t) => {
  const { desktop, vendaro, pill } = await startWindowScene(t);
  const editor = await desktop.openTextWindow();
  const dictate = async (words) => {
    const expected = `${editor.text}${words}`;
    await vendaro.dictate(words);
    await editor.untilText(expected);
  };

  // The first builds what each status shows.
  await dictate('one');
  await pill.evaluate(countElementChanges);
  await dictate('two');
  await dictate('three');
  await pill.untilShown('.hud-pill.state-idle');
  assert.equal(await pill.evaluate(() => window.elementChanges), 0);
});

test('both pages share one web process, and come back to life after it was killed', async (t) => {
  const scene = await startWindowScene(t, { config: { soundEffectsEnabled: false } });
  const { desktop, vendaro, open } = scene;
  // A connection of the inspector does not follow its page into a new process, and would keep
  // a new one from attaching.
  scene.studio.detach();
  scene.pill.detach();
  const webProcesses = async () => {
    const found = await desktop.processes
      .run('pgrep', ['-P', `${vendaro.process.pid}`, 'WebKitWeb'])
      .catch(() => '');
    return found.split('\n').filter(Boolean).map(Number);
  };
  const [shared, ...others] = await webProcesses();
  assert.deepEqual(others, []);
  process.kill(shared, 'SIGKILL');
  await until('a new web process', async () =>
    (await webProcesses()).some((pid) => pid !== shared),
  );

  const pill = await open(PILL_TITLE, 'overlay.html');
  const studio = await open(STUDIO_TITLE, 'index.html');
  await studio.click('.nav-item', 'Audio Vault');
  const editor = await desktop.openTextWindow();
  // The new page hands the glint to the window again, which forgot the old page's.
  await pill.untilShown('.idle-glint.drawn-by-window');
  await pill.click('.hud-pill');
  await vendaro.sayToService('hello world');
  await pill.click('.hud-pill.state-listening');
  await editor.untilText('hello world');
  await studio.untilShown('.vault-transcript', 'hello world');
  assert.equal((await webProcesses()).length, 1);
});

test('the idle pill breathes while its page rests, and the page takes the glint back under the mouse', async (t) => {
  const scene = await startWindowScene(t, { config: { pillPosition: 'bottom_center' } });
  const { desktop, pill } = scene;
  const readOwnGlint = () => {
    const glint = document.querySelector('.idle-glint');
    const moving = document.getAnimations().some((each) => each.playState === 'running');
    return glint && { shown: getComputedStyle(glint).visibility === 'visible', moving };
  };
  const untilOwnGlint = (wanted) =>
    until(`the page's own glint to be ${JSON.stringify(wanted)}`, async () => {
      return JSON.stringify(await pill.evaluate(readOwnGlint)) === JSON.stringify(wanted);
    });
  await untilOwnGlint({ shown: false, moving: false });

  const [x, y] = await pill.locate('.idle-glint');
  const geometry = await desktop.xdotool('getwindowgeometry', pill.id);
  const [left, top] = geometry
    .match(/Position: (\d+),(\d+)/)
    .slice(1)
    .map(Number);
  async function brightnessAt(across, down) {
    const colour = await desktop.colourAt(left + x + across, top + y + down);
    return [0, 2, 4].reduce((sum, at) => sum + parseInt(colour.slice(at, at + 2), 16), 0) / 3;
  }
  const glintShownAt = async (across) =>
    (await brightnessAt(across, 0)) > (await brightnessAt(across, 4)) + 30;

  // Over a whole breath the window draws several looks, each brighter than the pill around it.
  const looks = new Set();
  for (let sample = 0; sample < 12; sample++) {
    assert.ok(await glintShownAt(0));
    looks.add(await brightnessAt(0, 0));
    await sleep(250);
  }
  assert.ok(looks.size > 1, `one look only: ${[...looks]}`);

  await pill.hover('.hud-pill');
  await untilOwnGlint({ shown: true, moving: true });
  // Wider under the mouse than the window ever draws it.
  await until('the page to draw its glint wider', () => glintShownAt(12));
  await desktop.xdotool('mousemove', 0, 0);
  await untilOwnGlint({ shown: false, moving: false });
  assert.ok(await glintShownAt(0));
  assert.ok(!(await glintShownAt(12)));
});

test('hovering shows the whole of a message that the pill has to cut short', async (t) => {
  const scene = await startWindowScene(t, { keys: [] });
  const { desktop, keyboard, pill } = scene;
  const readPill = () => {
    const badge = document.querySelector('.state-error .hud-short-badge span');
    const cut = badge && badge.scrollWidth > badge.clientWidth;
    return { cut, title: document.querySelector('.hud-pill').title };
  };
  async function tooltipWidth() {
    const tooltip = await findWindowOfType(scene, 'TOOLTIP');
    const geometry = tooltip && (await desktop.xdotool('getwindowgeometry', tooltip));
    return geometry && Number(geometry.match(/(\d+)x\d+/)[1]);
  }

  // A failed start shows its message for a few seconds only: start again until hovered in time.
  const title = await until('a tooltip wider than the pill could ever be', async () => {
    const { cut, title } = await pill.evaluate(readPill);
    if (cut) return (await tooltipWidth()) > WINDOW_WIDTH && title;
    await keyboard.tap(PUSH_TO_TALK);
    await pill.untilShown('.hud-pill.state-error', 'No Gemini API keys are configured');
    await pill.hover('.hud-pill');
  });
  assert.match(title, /^No Gemini API keys are configured\. .+\.$/);
});
