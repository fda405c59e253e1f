// What the program costs while nobody dictates, against two empty web views.
import { setTimeout as sleep } from 'node:timers/promises';

import { benchProgram, figure, median } from '../figures.mjs';
import { familyCpuMs, familyUsage } from './usage.mjs';
import { onFreshDesktop } from './workbench.mjs';

const STARTS = 7;
const SETTLING_MS = 4000;
// The state that a start at login leaves for the rest of the day, the pages long since drawn.
const IDLE_AFTER_START_MS = 15_000;
const IDLE_MS = 30_000;

async function measureStart(desktop, args) {
  const begin = performance.now();
  const program = desktop.processes.spawn(benchProgram('pages_ready'), args);
  await program.readLine();
  await program.readLine();
  const readyMs = performance.now() - begin;
  await sleep(SETTLING_MS);
  const { memoryMb } = familyUsage(program.pid);
  await program.stop();
  return { readyMs, memoryMb };
}

export function startUpFigures() {
  return onFreshDesktop({}, async ({ desktop }) => {
    const [ours, empty] = [[], []];
    for (let i = 0; i < STARTS; i++) {
      empty.push(await measureStart(desktop, ['--empty', desktop.folder]));
      ours.push(await measureStart(desktop, []));
    }
    const compare = (what, name, factor, unit) => {
      const [measured, yardstick] = [ours, empty].map((runs) =>
        median(runs.map((run) => run[name])),
      );
      return figure(what, measured, factor * yardstick, unit, `${factor} × two empty web views`);
    };
    return [
      compare('start to both pages ready', 'readyMs', 1.5, 'ms'),
      compare('idle memory of all processes', 'memoryMb', 1.15, 'MB'),
    ];
  });
}

/** The CPU of a program started at login, as a percentage of a core, once it has settled. */
function idleCpu(config) {
  return onFreshDesktop(config, async ({ vendaro }) => {
    const { pid } = vendaro.launch({ args: ['--autostart'] });
    await sleep(IDLE_AFTER_START_MS);
    const before = familyCpuMs(pid);
    await sleep(IDLE_MS);
    return (100 * (familyCpuMs(pid) - before)) / IDLE_MS;
  });
}

export async function idleFigures() {
  const docked = await idleCpu({});
  const hidden = await idleCpu({ keepIdlePillDocked: false });
  return [
    figure('idle CPU, studio closed, idle pill docked', docked, 0.5, '% of a core'),
    figure('  the same with the pill hidden too', hidden, 0.5, '% of a core'),
  ];
}
