import { fileURLToPath } from 'node:url';

/** One of the programs that the target `desktop_tools` and its like build for the tests. */
export function builtProgram(name) {
  return fileURLToPath(new URL(`../../../build/linux/tests/${name}`, import.meta.url));
}
