// Push-to-talk dictations into a real window, with a service that answers at once.
import { setTimeout as sleep } from 'node:timers/promises';

import { until } from '../../tests/support/virtual_desktop/until.mjs';
import { fillVault } from '../../tests/support/virtual_desktop/recordings.mjs';
import { PUSH_TO_TALK } from '../../tests/support/virtual_desktop/vendaro.mjs';
import { figure, median, percentile } from '../figures.mjs';
import { familyOwnMemoryMb, ownUsage, threadNames } from './usage.mjs';
import { onFreshDesktop } from './workbench.mjs';

export { fillVault };

const PASTE_DELAY_MS = 40;
// The first chunk leaves with the tenth 10 ms block, this long after the first block was captured.
const FIRST_CHUNK_FILLS_MS = 90;
// Longer than the pill's hold, the clipboard's restore and the closing of a connection.
const AT_REST_MS = 3000;
// Once a minute the pages' process gives back to the system what it has freed; memory is read at
// rest, after such a check.
const MEMORY_CHECKED_MS = 65_000;
// Threads of pools that end them by themselves once idle, so that their number depends on when it
// is read: glib's shared pool keeps an idle thread for 15 s, and the JavaScript engine's collector
// and marking threads, which come every few dozen dictations, end 10 s after its last collection.
// The engine names its threads by their last 15 bytes.
const SELF_ENDING_THREAD = /^pool-|^HeapHelper$|ollector Thread$/;

/** The threads once the self-ending pools have ended theirs: any that stays was left behind. */
async function threadsAtRest(pid) {
  const pooled = (name) => SELF_ENDING_THREAD.test(name);
  await until('the idle pools to end their threads', () => !threadNames(pid).some(pooled));
  return ownUsage(pid).threads;
}

/** Starts the program and gives a function that times a number of dictations. */
async function prepare({ desktop, service, vendaro }) {
  await vendaro.start();
  const editor = await desktop.openTextWindow();
  await desktop.clipboard.write('what the user had copied');
  await sleep(AT_REST_MS);

  async function dictateOnce() {
    const expected = `${editor.text}hello`;
    service.script();
    const pressedAt = performance.now();
    await desktop.keyboard.press(PUSH_TO_TALK);
    await vendaro.sayToService('hello');
    const releasedAt = performance.now();
    await desktop.keyboard.release(PUSH_TO_TALK);
    await editor.untilText(expected);
    return {
      captureMs: service.received.sockets[0].firstAudioAt - FIRST_CHUNK_FILLS_MS - pressedAt,
      textMs: editor.changedAt - releasedAt,
    };
  }

  return async (count) => {
    const timings = [];
    while (timings.length < count) timings.push(await dictateOnce());
    await sleep(AT_REST_MS);
    return timings;
  };
}

async function longRun(workbench) {
  const dictate = await prepare(workbench);
  const { pid } = workbench.vendaro.process;
  const memoryAtRest = async () => {
    await sleep(MEMORY_CHECKED_MS);
    return familyOwnMemoryMb(pid);
  };
  const usage = async () => {
    const { openFiles } = ownUsage(pid);
    const memoryMb = await memoryAtRest();
    return { openFiles, memoryMb, threads: await threadsAtRest(pid) };
  };
  const timings = await dictate(20);
  const warm = await usage();
  timings.push(...(await dictate(180)));
  const last = await usage();
  // Whatever grows with each dictation shows over many more; what is only slow to settle does not.
  await dictate(800);
  return { timings, warm, last, manyMoreMb: await memoryAtRest() };
}

async function runWithFullVault(workbench) {
  await fillVault(workbench.vendaro, 10_000);
  return (await prepare(workbench))(40);
}

export async function dictationFigures() {
  const { timings, warm, last, manyMoreMb } = await onFreshDesktop({}, longRun);
  const textMs = timings.map((timing) => timing.textMs);
  const captureMs = timings.map((timing) => timing.captureMs);
  const fullVaultMs = (await onFreshDesktop({}, runWithFullVault)).map((timing) => timing.textMs);
  return [
    figure('key released to text in the window', median(textMs), 1.5 * PASTE_DELAY_MS, 'ms'),
    figure('  95th percentile', percentile(textMs, 95), 2.5 * PASTE_DELAY_MS, 'ms'),
    figure('  with 10,000 recordings', median(fullVaultMs), 1.1 * median(textMs), 'ms', '+10 %'),
    figure('key pressed to first captured audio', median(captureMs), 50, 'ms'),
    figure('threads after 200 dictations', last.threads, warm.threads, '', 'as after 20'),
    figure('  open files', last.openFiles, warm.openFiles, '', 'as after 20'),
    memoryGrowthFigure('  own memory of all processes', last.memoryMb, warm),
    memoryGrowthFigure('  own memory after 1,000 dictations', manyMoreMb, warm),
  ];
}

// What the processes hold for themselves; their share of the libraries swings by tens of MB with
// the other programs on the machine, and would hide a growth of a few.
function memoryGrowthFigure(what, memoryMb, warm) {
  return figure(what, memoryMb, 1.05 * warm.memoryMb, 'MB', 'after 20, +5 %');
}
