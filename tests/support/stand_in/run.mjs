// Usage: node run.mjs <program> [arguments]...
// Runs a program beside the stand-in service, whose address it finds in its environment.
import { spawn } from 'node:child_process';
import { once } from 'node:events';

import { startStandIn } from './service.mjs';

const [program, ...programArguments] = process.argv.slice(2);
const service = await startStandIn();
try {
  const env = { ...process.env, ...service.environment };
  const child = spawn(program, programArguments, { env, stdio: 'inherit' });
  const [status] = await once(child, 'exit');
  process.exitCode = status ?? 1;
} finally {
  await service.stop();
}
