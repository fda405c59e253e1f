// The open studio in the shipped program: what it costs at rest, and how soon a typed key shows.
import { setTimeout as sleep } from 'node:timers/promises';

import { Inspector } from '../../tests/support/virtual_desktop/inspector.mjs';
import { PageWindow } from '../../tests/support/virtual_desktop/page_window.mjs';
import { STUDIO_TITLE } from '../../tests/support/virtual_desktop/vendaro.mjs';
import { figure, percentile } from '../figures.mjs';
import { fillVault } from './dictations.mjs';
import { familyCpuMs } from './usage.mjs';
import { onFreshDesktop } from './workbench.mjs';

const AT_REST_AFTER_START_MS = 15_000;
const AT_REST_MS = 10_000;
// A studio in the background keeps its motion for a few seconds after it has lost the focus.
const UNWATCHED_SETTLES_MS = 6000;
const KEY_INTERVAL_MS = 30;
const SHOWN_WITHIN_MS = 10_000;
// A hand goes from the mouse back to the keys.
const BACK_TO_THE_KEYS_MS = 300;

/** Where each text is typed, in this order. */
const FIELDS = [
  {
    view: 'Dictionary',
    field: '.snippet-add-row .snippet-trigger-input',
    text: 'Best regards, Ana',
  },
  { view: 'Dictionary', field: '.vocab-toolbar input', text: 'Kubernetes, Dhaka, Rabindranath' },
  {
    view: 'API Key Pool',
    field: '.slot-card input:not([disabled])',
    text: 'key-for-a-second-slot',
  },
  { view: 'Audio Vault', field: '.search-input-wrap input', text: 'notes from call number 42' },
];

/** Clicked in turn, each right after a capital letter typed into the other. */
const CLICKED_FIELDS = [
  '.snippet-add-row .snippet-trigger-input',
  '.snippet-add-row .snippet-replacement-input',
];
const CLICKS_AFTER_A_CAPITAL = 20;

const HANDS_FREE_CAPTURE = '[aria-label="Set Hands-Free shortcut"]';
/** Shortcuts pressed into the hotkey capture, each with what it shows after each key goes down. */
const SHORTCUTS = [
  {
    keys: ['Control_L', 'Shift_L', 'k'],
    shown: ['Left Ctrl', 'Left Ctrl+Left Shift', 'Left Ctrl+Left Shift+K'],
  },
  { keys: ['Alt_L', 'F9'], shown: ['Left Alt', 'Left Alt+F9'] },
  {
    keys: ['Control_L', 'Alt_L', 'j'],
    shown: ['Left Ctrl', 'Left Ctrl+Left Alt', 'Left Ctrl+Left Alt+J'],
  },
];

// Runs in the page: notes when each change of the field's text has been drawn.
function watchField(selector) {
  const field = document.querySelector(selector);
  window.benchShown = [];
  field.addEventListener('input', () => {
    const length = field.value.length;
    // The frame that shows the change is painted after its callbacks, before the next task.
    requestAnimationFrame(() =>
      setTimeout(() =>
        window.benchShown.push([length, performance.timeOrigin + performance.now()]),
      ),
    );
  });
}

// Runs in the page: notes when each new text of the element has been drawn.
function watchText(selector) {
  const element = document.querySelector(selector);
  window.benchShown = [];
  new MutationObserver(() => {
    const text = element.textContent;
    requestAnimationFrame(() =>
      setTimeout(() => window.benchShown.push([text, performance.timeOrigin + performance.now()])),
    );
  }).observe(element, { characterData: true, childList: true, subtree: true });
}

// Runs in the page: notes when each mousedown reaches it.
function watchMouseDowns() {
  window.benchDowns = [];
  addEventListener(
    'mousedown',
    () => window.benchDowns.push(performance.timeOrigin + performance.now()),
    true,
  );
}

/** Types a capital letter into one field and at once clicks the other, and gives each click's delay. */
async function clickAfterCapitals(desktop, studio) {
  const places = [];
  for (const field of CLICKED_FIELDS) places.push(await studio.locate(field));
  await studio.clickAt(places[0]);
  await studio.untilShown(`${CLICKED_FIELDS[0]}:focus`);
  await studio.evaluate(watchMouseDowns);
  const clickedAt = [];
  for (let click = 0; click < CLICKS_AFTER_A_CAPITAL; click++) {
    const [x, y] = places[(click + 1) % places.length];
    await desktop.xdotool('mousemove', '--window', studio.id, x, y);
    await desktop.keyboard.tap('Shift_L', 'a');
    clickedAt.push(performance.timeOrigin + performance.now());
    await desktop.keyboard.click();
    await sleep(BACK_TO_THE_KEYS_MS);
  }
  const downs = await studio.evaluate(() => window.benchDowns);
  if (downs.length !== clickedAt.length) {
    throw new Error(`${clickedAt.length} clicks, but the page had ${downs.length} mousedowns`);
  }
  return downs.map((at, index) => at - clickedAt[index]);
}

/** Presses a shortcut into the capture a key every `KEY_INTERVAL_MS`, and gives each key's delay. */
async function pressShortcut(desktop, studio, { keys, shown: expected }) {
  await studio.click(HANDS_FREE_CAPTURE);
  await studio.untilShown(`${HANDS_FREE_CAPTURE}.recording`);
  await studio.evaluate(watchText, HANDS_FREE_CAPTURE);
  const pressedAt = [];
  for (const key of keys) {
    await sleep(pressedAt.length && pressedAt.at(-1) + KEY_INTERVAL_MS - performance.now());
    pressedAt.push(performance.now());
    await desktop.keyboard.press(key);
  }
  await desktop.keyboard.release(...keys.toReversed());
  const last = expected.at(-1);
  await studio.untilShown(`${HANDS_FREE_CAPTURE}:not(.recording)`, last);
  const shown = await studio.evaluate(() => window.benchShown);
  return expected.map((text, index) => {
    const at = shown.find(([each]) => each === text)?.[1];
    if (at === undefined) throw new Error(`The capture never showed "${text}"`);
    return at - (performance.timeOrigin + pressedAt[index]);
  });
}

/** Types into the field a key every `KEY_INTERVAL_MS`, and gives each key's delay until shown. */
async function typeInto(desktop, studio, { field, text }) {
  await studio.click(field);
  await studio.untilShown(`${field}:focus`);
  await studio.evaluate(watchField, field);
  await sleep(BACK_TO_THE_KEYS_MS);
  const pressedAt = await desktop.keyboard.type(text, KEY_INTERVAL_MS);
  const deadline = performance.now() + SHOWN_WITHIN_MS;
  let shown = [];
  while (!shown.some(([length]) => length === text.length)) {
    if (performance.now() > deadline) throw new Error(`Not all of "${text}" reached ${field}`);
    await sleep(50);
    shown = await studio.evaluate(() => window.benchShown);
  }
  const typed = await studio.evaluate((css) => document.querySelector(css).value, field);
  if (typed !== text) throw new Error(`${field} holds "${typed}", not "${text}"`);
  // A key whose change was drawn together with a later one's counts as shown with that one.
  const shownAt = new Map(shown);
  const delays = [];
  let next = Infinity;
  for (let length = text.length; length >= 1; length--) {
    next = Math.min(next, shownAt.get(length) ?? Infinity);
    delays.push(next - (performance.timeOrigin + pressedAt[length - 1]));
  }
  return delays;
}

async function measureStudio({ desktop, vendaro }) {
  await fillVault(vendaro, 10_000);
  const inspector = await Inspector.reserve();
  const startedAt = performance.now();
  const { pid } = vendaro.launch({ env: inspector.environment });
  const window = await desktop.untilWindow(STUDIO_TITLE);
  const studio = new PageWindow(desktop, window, await inspector.attach('index.html'));
  await studio.untilShown('.hud-design-card.active');
  const cpuAtRest = async () => {
    const before = familyCpuMs(pid);
    await sleep(AT_REST_MS);
    return (100 * (familyCpuMs(pid) - before)) / AT_REST_MS;
  };

  // The user reads the Overview, in front and focused, and does nothing.
  await desktop.focusWindow(STUDIO_TITLE);
  await sleep(startedAt + AT_REST_AFTER_START_MS - performance.now());
  const atRest = await cpuAtRest();

  // The user has turned to other work, and left the studio open behind it.
  const otherWork = await desktop.openTextWindow();
  await sleep(UNWATCHED_SETTLES_MS);
  const behind = await cpuAtRest();

  // Back to the studio, with nothing over it that could take the mouse.
  await otherWork.process.stop();
  await desktop.focusWindow(STUDIO_TITLE);
  const delays = [];
  for (const place of FIELDS) {
    await studio.click('.nav-item', place.view);
    delays.push(...(await typeInto(desktop, studio, place)));
  }
  await studio.click('.nav-item', 'Dictionary');
  const clickDelays = await clickAfterCapitals(desktop, studio);
  await studio.click('.nav-item', 'Settings');
  const captureDelays = [];
  for (const shortcut of SHORTCUTS) {
    captureDelays.push(...(await pressShortcut(desktop, studio, shortcut)));
  }
  return { atRest, behind, delays, clickDelays, captureDelays };
}

export async function studioFigures() {
  const { atRest, behind, delays, clickDelays, captureDelays } = await onFreshDesktop(
    {},
    measureStudio,
  );
  return [
    figure('CPU, studio in front on the Overview, at rest', atRest, 5, '% of a core'),
    figure('  the same behind another window', behind, 5, '% of a core'),
    figure('a key typed into the studio, shown: 95th pct.', percentile(delays, 95), 50, 'ms'),
    figure(
      'a click right after a capital letter, to its mousedown: 95th pct.',
      percentile(clickDelays, 95),
      50,
      'ms',
    ),
    figure('  a key pressed into the hotkey capture', percentile(captureDelays, 95), 50, 'ms'),
  ];
}
