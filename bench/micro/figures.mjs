import { execFileSync } from 'node:child_process';

import { benchProgram, figure, median } from '../figures.mjs';

const NANOSECONDS = { ns: 1, us: 1e3, ms: 1e6 };

/** Each in a process of its own, so that none inherits another's peak of memory. */
function measure(name) {
  const args = [`--benchmark_filter=^${name}(/|$)`, '--benchmark_format=json'];
  const { benchmarks } = JSON.parse(execFileSync(benchProgram('micro_bench'), args));
  const run = benchmarks.find((each) => each.aggregate_name === 'median') ?? benchmarks[0];
  const us = (run.real_time * NANOSECONDS[run.time_unit]) / 1e3;
  return { ...run, us, ms: us / 1e3 };
}

// The machine's speed drifts by a fifth from one run to the next, more than the growth that a
// comparison of two sizes looks for: each is run in turn, this often, and its median taken.
const ROUNDS = 5;

function measureInTurn(names) {
  const runs = names.map(() => []);
  for (let round = 0; round < ROUNDS; round++) {
    names.forEach((name, index) => runs[index].push(measure(name).ms));
  }
  return runs.map(median);
}

export function microFigures() {
  const [short, long] = [measure('finish_dictation/5'), measure('finish_dictation/3600')];
  const [vaultMs, doubleVaultMs] = measureInTurn([
    'vault_store_and_list/10000',
    'vault_store_and_list/20000',
  ]);
  const keyEvent = measure('key_event');
  const [peakMb, audioMb] = [long.peak_bytes / 1e6, long.audio_bytes / 1e6];
  return [
    figure('finishing a 60-minute dictation', long.ms, 2 * short.ms, 'ms', '2 × a 5-second one'),
    figure('  its peak memory', peakMb, 2.5 * audioMb, 'MB', '2.5 × its audio'),
    figure('one key event', keyEvent.us, 1, 'µs'),
    figure('  its allocations', keyEvent.allocations, 0, ''),
    figure('one 10 ms block of 48 kHz stereo audio', measure('audio_block/48000').us, 50, 'µs'),
    figure('storing an entry in a vault of 10,000', vaultMs, 200, 'ms'),
    figure('  of 20,000', doubleVaultMs, 2.5 * vaultMs, 'ms', 'linear, give or take a quarter'),
  ];
}
