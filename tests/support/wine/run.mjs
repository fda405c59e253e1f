// Usage: node run.mjs <command> [arguments]...
// Runs a command in whose environment `wine` finds a desktop, a microphone and the stand-in service.
import { startWine } from './wine.mjs';

const [command, ...commandArguments] = process.argv.slice(2);
const wine = await startWine();
try {
  const started = wine.desktop.processes.spawn(command, commandArguments);
  started.stdout.pipe(process.stdout);
  process.exitCode = (await started.exited) === 0 ? 0 : 1;
  process.stderr.write(started.errorOutput);
} finally {
  await wine.stop();
}
// Ends here although a program of Wine's that outlived the command may still hold its output open,
// which would keep this process waiting for an end of that output that never comes.
process.exit();
