// node:test's `test`, `before` and `after`, each bounded by itself. The runner's --test-timeout is
// no use for that: in Node 20 it bounds a whole test file, which a file of slow tests outlasts.
import * as nodeTest from 'node:test';

// Far more than the slowest test takes on a busy machine; a test that hangs still ends. The check
// of the bound sets a shorter one.
const TEST_BOUND_MS = Number(process.env.MIREL_TEST_BOUND_MS ?? 180_000);

// A test that ran out of time may leave a program or a timer behind, which would keep its file
// running for ever once the other tests are done.
const LINGER_AFTER_THE_LAST_TEST_MS = 10_000;
nodeTest.after(() => setTimeout(() => process.exit(), LINGER_AFTER_THE_LAST_TEST_MS).unref());

export function test(name, options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  return nodeTest.test(name, { timeout: TEST_BOUND_MS, ...options }, body);
}

export const before = (hook, options) =>
  nodeTest.before(hook, { timeout: TEST_BOUND_MS, ...options });
export const after = (hook, options) =>
  nodeTest.after(hook, { timeout: TEST_BOUND_MS, ...options });
