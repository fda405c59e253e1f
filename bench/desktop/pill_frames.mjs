// Whether the pill keeps moving while a dictation with a full vault ends. Both pages share one web
// process, so whatever the studio does with the new list of recordings, the pill waits for.
import { setTimeout as sleep } from 'node:timers/promises';

import { Inspector } from '../../tests/support/virtual_desktop/inspector.mjs';
import { PUSH_TO_TALK } from '../../tests/support/virtual_desktop/vendaro.mjs';
import { figure } from '../figures.mjs';
import { fillVault } from './dictations.mjs';
import { onFreshDesktop } from './workbench.mjs';

const RECORDINGS = 10_000;
// Counted after the first, which is shown apart.
const DICTATIONS = 4;
// Longer than the pill's hold of the outcome, so that it is back at rest before the next one.
const AT_REST_MS = 2500;
// A gap longer than three frames at 60 Hz is a stop that the eye sees.
const LONGEST_GAP_MS = 50;

// Runs in the overlay: notes each frame with what the pill shows in it.
function watchFrames() {
  window.benchFrames = [];
  if (window.benchWatching) return;
  window.benchWatching = true;
  const note = (at) => {
    const pill = document.querySelector('.hud-pill');
    window.benchFrames.push([at, pill?.className.includes('state-idle') ?? true]);
    requestAnimationFrame(note);
  };
  requestAnimationFrame(note);
}

/** The longest time between two frames after `since` while the pill showed anything but rest. */
function longestGapOutOfRest(frames, since) {
  let longest = 0;
  for (let index = 1; index < frames.length; index++) {
    const [before, beforeAtRest] = frames[index - 1];
    const [after, afterAtRest] = frames[index];
    if (before < since) continue;
    if (!beforeAtRest || !afterAtRest) longest = Math.max(longest, after - before);
  }
  return longest;
}

async function measurePill({ desktop, service, vendaro }, env) {
  await fillVault(vendaro, RECORDINGS);
  const inspector = await Inspector.reserve();
  // The studio is open on the Overview, which shows the newest recordings.
  await vendaro.start({ args: [], env: { ...inspector.environment, ...env } });
  const overlay = await inspector.attach('overlay.html');
  await inspector.attach('index.html');
  const editor = await desktop.openTextWindow();
  await sleep(AT_REST_MS);

  const gaps = [];
  for (let count = 1; count <= 1 + DICTATIONS; count++) {
    service.script();
    await desktop.keyboard.press(PUSH_TO_TALK);
    await vendaro.sayToService('hello');
    await overlay.evaluate(watchFrames);
    await desktop.keyboard.release(PUSH_TO_TALK);
    const releasedAt = await overlay.evaluate(() => performance.now());
    await editor.untilText('hello'.repeat(count));
    await sleep(AT_REST_MS);
    const frames = await overlay.evaluate(() => window.benchFrames.splice(0));
    gaps.push(longestGapOutOfRest(frames, releasedAt));
  }
  const [first, ...later] = gaps;
  return { first, later: Math.max(...later) };
}

export async function pillFigures() {
  const withInterpreter = await onFreshDesktop({}, (workbench) => measurePill(workbench, {}));
  // The engine's own setting, for comparison: the program leaves a value it finds alone.
  const withJit = await onFreshDesktop({}, (workbench) =>
    measurePill(workbench, { JSC_useBaselineJIT: '1' }),
  );
  return [
    figure(
      "the pill's longest frame gap after a dictation, 10,000 recordings",
      withInterpreter.later,
      LONGEST_GAP_MS,
      'ms',
    ),
    figure('  with the compiler of scripts on', withJit.later, LONGEST_GAP_MS, 'ms'),
    // The first of everything: the pill's first frames of each look, the studio's first new list.
    figure(
      '  after the first dictation since the start',
      withInterpreter.first,
      LONGEST_GAP_MS,
      'ms',
    ),
  ];
}
