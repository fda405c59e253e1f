// What the benchmarks report: figures, each beside its budget.
import { fileURLToPath } from 'node:url';

export function benchProgram(name) {
  return fileURLToPath(new URL(`../build/linux/bench/${name}`, import.meta.url));
}

export function percentile(samples, rank) {
  return samples.toSorted((a, b) => a - b)[Math.ceil((samples.length * rank) / 100) - 1];
}

export const median = (samples) => percentile(samples, 50);

/** `basis` says how a budget comes about that depends on another measurement. */
export function figure(what, measured, budget, unit, basis) {
  const show = (value) => `${Number(value.toPrecision(3))} ${unit}`.trim();
  return {
    what,
    measured: show(measured),
    budget: basis ? `${show(budget)} (${basis})` : show(budget),
    verdict: measured <= budget ? 'met' : 'MISSED',
  };
}

export function printTable(figures) {
  const rows = [['', 'measured', 'budget', ''], ...figures.map(Object.values)];
  const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
  for (const row of rows) {
    console.log(
      row
        .map((cell, column) => cell.padEnd(widths[column]))
        .join('   ')
        .trimEnd(),
    );
  }
}
