// A test that outlasts its bound.
import { test } from '../../support/bounded_test.mjs';

test('takes too long', () => new Promise((resolve) => setTimeout(resolve, 3000)));
