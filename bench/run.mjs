// Measures the release build and prints one table. Arguments pick groups: `node run.mjs idle`.
import { dictationFigures } from './desktop/dictations.mjs';
import { idleFigures, startUpFigures } from './desktop/footprint.mjs';
import { studioFigures } from './desktop/studio.mjs';
import { pillFigures } from './desktop/pill_frames.mjs';
import { printTable } from './figures.mjs';
import { microFigures } from './micro/figures.mjs';
import { pageFigures } from './web/figures.mjs';

const GROUPS = {
  dictations: dictationFigures,
  micro: microFigures,
  start: startUpFigures,
  idle: idleFigures,
  pages: pageFigures,
  pill: pillFigures,
  studio: studioFigures,
};

const figures = [];
for (const name of process.argv.length > 2 ? process.argv.slice(2) : Object.keys(GROUPS)) {
  if (!(name in GROUPS)) throw new Error(`The groups are: ${Object.keys(GROUPS).join(', ')}`);
  console.error(`Measuring: ${name}`);
  figures.push(...(await GROUPS[name]()));
}
printTable(figures);
