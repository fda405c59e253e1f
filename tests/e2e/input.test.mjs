// Keys and the mouse as a quick hand gives them to the studio: each reaches the page once, in order.
// Nothing here waits for the page between one step and the next.
import assert from 'node:assert/strict';
import { test } from '../support/bounded_test.mjs';
import { setTimeout as sleep } from 'node:timers/promises';

import { until } from '../support/virtual_desktop/desktop.mjs';
import { STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { webProcessesOf } from '../support/virtual_desktop/web_processes.mjs';
import { startWindowScene } from './window_scene.mjs';

const KEY_INTERVAL_MS = 30;
const ANSWER_WITHIN_MS = 2000;
const TRIGGER = '.snippet-add-row .snippet-trigger-input';
const REPLACEMENT = '.snippet-add-row .snippet-replacement-input';

// Runs in the page.
function valuesOf(selectors) {
  return selectors.map((selector) => document.querySelector(selector).value);
}

// Runs in the page: from now on each key takes the page the next of these times in turn, as a
// studio busy with a large vault does.
function slowEveryKey(times) {
  let key = 0;
  addEventListener('keydown', () => {
    const until = performance.now() + times[key++ % times.length];
    while (performance.now() < until);
  });
}

// Runs in the page: the first and the last place inside the field, in the window's coordinates.
function edgesOf(selector) {
  const { left, right } = document.querySelector(selector).getBoundingClientRect();
  return [Math.round(left) + 2, Math.round(right) - 2];
}

// Runs in the page.
function switchStates() {
  const switches = document.querySelectorAll('[role=switch]');
  return Object.fromEntries([...switches].map((each) => [each.ariaLabel, each.ariaChecked]));
}

/** Resolves once the fields hold `expected`, and says what they held if they never do. */
async function untilValues(studio, selectors, expected) {
  let last;
  await until(`the fields to hold ${JSON.stringify(expected)}`, async () => {
    last = await studio.evaluate(valuesOf, selectors);
    return JSON.stringify(last) === JSON.stringify(expected);
  }).catch(() => assert.deepEqual(last, expected));
}

/** The studio on the Dictionary, with the snippet's trigger focused. */
async function startOnSnippets(t, options) {
  const scene = await startWindowScene(t, options);
  const { studio } = scene;
  await studio.click('.nav-item', 'Dictionary');
  const fields = {
    trigger: await studio.locate(TRIGGER),
    replacement: await studio.locate(REPLACEMENT),
  };
  await studio.click(TRIGGER);
  await studio.untilShown(`${TRIGGER}:focus`);
  return { ...scene, fields };
}

// Each is typed into the first field before the click into the second. WebKit sends a key that
// the page leaves unhandled through the window a second time, which must neither hold the click
// nor take the next key.
const KEYS_BEFORE_THE_CLICK = [
  { name: 'a capital letter', keys: [], typed: '' },
  { name: 'Shift alone', keys: [['Shift_L']], typed: '' },
  { name: 'Escape', keys: [['Escape']], typed: '' },
  { name: 'Tab', keys: [['Tab']], typed: '' },
  { name: 'Ctrl+A', keys: [['Control_L', 'a']], typed: '' },
  {
    name: 'Ctrl+C and Ctrl+V',
    keys: [
      ['Control_L', 'c'],
      ['Control_L', 'v'],
    ],
    typed: '',
  },
  {
    name: 'AltGr and a dead key',
    // Right Alt is AltGr here, so it cannot also be the one to hold for a dictation.
    config: { pushToTalkShortcut: 'F8' },
    layout: 'de',
    keys: [['ISO_Level3_Shift', 'q'], ['dead_acute'], ['e']],
    typed: '@é',
  },
];

for (const { name, config, layout, keys, typed } of KEYS_BEFORE_THE_CLICK) {
  test(`after ${name}, letters between quick clicks land where they were typed`, async (t) => {
    const { desktop, studio, fields } = await startOnSnippets(t, { config });
    if (layout) await desktop.processes.run('setxkbmap', ['-layout', layout]);
    await desktop.keyboard.type('Hi', KEY_INTERVAL_MS);
    for (const chord of keys) await desktop.keyboard.tap(...chord);
    await studio.clickAt(fields.replacement);
    await desktop.keyboard.type('Best', KEY_INTERVAL_MS);
    await studio.clickAt(fields.trigger);
    await desktop.keyboard.type('ana', KEY_INTERVAL_MS);
    await untilValues(studio, [TRIGGER, REPLACEMENT], [`Hi${typed}ana`, 'Best']);
  });
}

test('a page that is slow over every key still takes every key and click, in order', async (t) => {
  const { desktop, studio, fields } = await startOnSnippets(t);
  await studio.evaluate(slowEveryKey, [20, 150, 60, 120]);
  await desktop.keyboard.type('Hi', KEY_INTERVAL_MS);
  await desktop.keyboard.tap('Shift_L');
  await studio.clickAt(fields.replacement);
  await studio.clickAt(fields.trigger);
  await desktop.keyboard.type('ana', KEY_INTERVAL_MS);
  await studio.clickAt(fields.replacement);
  await desktop.keyboard.type('Best', KEY_INTERVAL_MS);
  await untilValues(studio, [TRIGGER, REPLACEMENT], ['Hiana', 'Best']);
});

test('after the web process is replaced, keys and clicks still arrive in order', async (t) => {
  const { desktop, vendaro, open, studio: before } = await startOnSnippets(t);
  before.detach();
  for (const pid of await webProcessesOf(vendaro.process.pid)) process.kill(pid, 'SIGKILL');
  const studio = await until('the studio again', async () => {
    const page = await open(STUDIO_TITLE, 'index.html');
    const shown = () => Boolean(document.querySelector('.nav-item'));
    const ready = await Promise.race([page.evaluate(shown), sleep(ANSWER_WITHIN_MS)]);
    if (!ready) page.detach();
    return ready && page;
  });
  await studio.click('.nav-item', 'Dictionary');
  const trigger = await studio.locate(TRIGGER);
  const replacement = await studio.locate(REPLACEMENT);
  await studio.clickAt(trigger);
  await desktop.keyboard.type('Hi', KEY_INTERVAL_MS);
  await studio.clickAt(replacement);
  await desktop.keyboard.type('Best', KEY_INTERVAL_MS);
  await untilValues(studio, [TRIGGER, REPLACEMENT], ['Hi', 'Best']);
});

test('terms added one after another with the Add button are each saved whole', async (t) => {
  // Few enough that the field and its button stay where they are.
  const config = { customVocabulary: [] };
  const { desktop, vendaro, studio } = await startWindowScene(t, { config });
  const field = '.vocab-toolbar input';
  await studio.click('.nav-item', 'Dictionary');
  const add = await studio.locate('.vocab-toolbar .btn');
  const input = await studio.locate(field);
  await studio.click(field);
  await studio.untilShown(`${field}:focus`);
  const terms = ['Alphaword', 'Bravoword', 'Charlieword', 'Deltaword'];
  for (const term of terms) {
    await desktop.keyboard.type(term, KEY_INTERVAL_MS);
    await studio.clickAt(add);
    await studio.clickAt(input);
  }
  let saved;
  await until('four saved terms', async () => {
    saved = (await vendaro.readJson('config.json')).customVocabulary ?? [];
    return saved.length >= terms.length;
  }).catch(() => {});
  assert.deepEqual(saved, terms.toReversed());
});

test('a drag right after a capital letter selects what it went over', async (t) => {
  const { desktop, studio, fields } = await startOnSnippets(t);
  const [left, right] = await studio.evaluate(edgesOf, TRIGGER);
  const [, y] = fields.trigger;
  await desktop.keyboard.type('Hello', KEY_INTERVAL_MS);
  const move = (x) => ['mousemove', '--window', studio.id, x, y];
  await desktop.xdotool(...move(left), 'mousedown', 1, ...move(left + 10), ...move(right));
  await desktop.xdotool('mouseup', 1);
  await desktop.keyboard.type('j', KEY_INTERVAL_MS);
  await untilValues(studio, [TRIGGER], ['j']);
});

test('a scroll right after a click does not move the page under it', async (t) => {
  const { desktop, studio } = await startWindowScene(t);
  const aimedAt = '[aria-label="Keep idle pill docked"]';
  await studio.click('.nav-item', 'Settings');
  const target = await studio.locate(aimedAt);
  const before = await studio.evaluate(switchStates);
  await desktop.keyboard.tap('Escape');
  await studio.clickAt(target);
  await desktop.xdotool('click', '--repeat', 3, '--delay', 10, 5);
  let changed;
  await until('a switch to change', async () => {
    const after = await studio.evaluate(switchStates);
    changed = Object.keys(after).filter((label) => after[label] !== before[label]);
    return changed.length > 0;
  }).catch(() => {});
  assert.deepEqual(changed, ['Keep idle pill docked']);
});
