import { execFileSync } from 'node:child_process';

import { figure } from '../figures.mjs';

export function pageFigures() {
  return execFileSync('npm', ['run', '--silent', 'bench'], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .map((line) => line.split('\t'))
    .map(([what, measured, budget]) =>
      figure(what, parseFloat(measured), parseFloat(budget), 'ms'),
    );
}
