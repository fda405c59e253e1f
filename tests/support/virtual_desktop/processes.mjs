import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { buffer } from 'node:stream/consumers';
import { setTimeout as sleep } from 'node:timers/promises';

// Far longer than any program of the tests takes to answer, even a new Wine that makes its prefix.
const LONGEST_SILENCE_MS = 120_000;

/** A running program, together with whatever it starts itself. */
class Process {
  /** Resolves to the exit code, or to the name of the signal that ended it. */
  exited;
  /** Resolves once it has ended and the end of its output has been read as well. */
  closed;
  hasExited = false;
  errorOutput = '';

  #child;
  #stopSignal;
  #lines;

  constructor(command, args, env, stopSignal) {
    // The kernel sends the signal even when this process is killed and can clean up nothing.
    const guard = ['--pdeathsig', stopSignal, command];
    this.#child = spawn('setpriv', [...guard, ...args], { env, detached: true });
    this.#stopSignal = stopSignal;
    this.#child.stdin.on('error', () => {});
    this.#child.stderr.on('data', (data) => (this.errorOutput += data));
    this.exited = once(this.#child, 'exit').then(([code, signal]) => {
      this.hasExited = true;
      this.#signalGroup('SIGKILL');
      return code ?? signal;
    });
    this.closed = once(this.#child, 'close').then(
      () => {},
      () => {},
    );
  }

  get pid() {
    return this.#child.pid;
  }
  get stdin() {
    return this.#child.stdin;
  }
  get stdout() {
    return this.#child.stdout;
  }

  /** The next line of its output. Only a program that has ended or hangs fails to give one. */
  async readLine() {
    // A reader that came after the end of the output would wait for ever.
    if (!this.#lines && this.stdout.readableEnded) throw this.#hasEnded();
    this.#lines ??= createInterface(this.stdout)[Symbol.asyncIterator]();
    const silence = new AbortController();
    const tooLong = sleep(LONGEST_SILENCE_MS, undefined, { signal: silence.signal }).then(() => {
      throw new Error(`${this.#name} has said nothing for ${LONGEST_SILENCE_MS} ms`);
    });
    tooLong.catch(() => {});
    try {
      const { value, done } = await Promise.race([this.#lines.next(), tooLong]);
      if (done) throw this.#hasEnded();
      return value;
    } finally {
      silence.abort();
    }
  }

  get #name() {
    return this.#child.spawnargs.slice(3).join(' ');
  }

  #hasEnded() {
    return new Error(`${this.#name} has ended: ${this.errorOutput}`);
  }

  signal(name) {
    this.#child.kill(name);
  }

  stop() {
    if (!this.hasExited) this.#signalGroup(this.#stopSignal);
    return this.exited;
  }

  #signalGroup(name) {
    try {
      process.kill(-this.pid, name);
    } catch (error) {
      if (error.code !== 'ESRCH') throw error;
    }
  }
}

/** Starts programs in one environment, and sees to it that none of them is left behind. */
export class Processes {
  #running = new Set();

  constructor(environment) {
    this.environment = environment;
  }

  spawn(command, args = [], { env, stopSignal = 'SIGKILL' } = {}) {
    const started = new Process(command, args, { ...this.environment, ...env }, stopSignal);
    this.#running.add(started);
    started.exited.then(() => this.#running.delete(started));
    return started;
  }

  /** Runs a program to its end and returns its output: as text, or as bytes if `binary`. */
  async run(command, args = [], { env, input, binary } = {}) {
    const started = this.spawn(command, args, { env });
    started.stdin.end(input);
    const [output, status] = await Promise.all([buffer(started.stdout), started.exited]);
    if (status !== 0) throw new Error(`${command} ended with ${status}: ${started.errorOutput}`);
    return binary ? output : output.toString();
  }

  /** The latest first, so that no client sees its server go. */
  async stopAll() {
    for (const started of [...this.#running].reverse()) await started.stop();
  }
}
