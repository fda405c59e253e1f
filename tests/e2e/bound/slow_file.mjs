// A file that takes longer in all than the bound that each of its parts keeps.
import { before, test } from '../../support/bounded_test.mjs';

const PART_MS = 1500;
const pause = () => new Promise((resolve) => setTimeout(resolve, PART_MS));

before(pause);
test('first', pause);
test('second', pause);
