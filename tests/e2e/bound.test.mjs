import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { join } from 'node:path';

import { test } from '../support/bounded_test.mjs';

const FIXTURES = join(import.meta.dirname, 'bound');

// As ./dev runs the tests, with a bound of 2 s, and not as a part of this test.
function runFixture(file) {
  const { NODE_TEST_CONTEXT, ...environment } = process.env;
  const runner = spawn(process.execPath, ['--test', '--test-reporter=spec', join(FIXTURES, file)], {
    env: { ...environment, MIREL_TEST_BOUND_MS: '2000' },
  });
  let output = '';
  runner.stdout.on('data', (data) => (output += data));
  runner.stderr.on('data', (data) => (output += data));
  return new Promise((resolve) => runner.on('close', (code) => resolve({ code, output })));
}

test('each test and hook is bounded by itself, however long its file takes', async () => {
  const [slowFile, hungTest] = await Promise.all([
    runFixture('slow_file.mjs'),
    runFixture('hung_test.mjs'),
  ]);
  assert.equal(slowFile.code, 0, slowFile.output);
  assert.notEqual(hungTest.code, 0, hungTest.output);
  assert.match(hungTest.output, /timed out after 2000ms/);
});
