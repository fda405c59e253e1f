// Wine on a virtual desktop, trusting the stand-in service. Its prefix is kept in build/, because
// making one takes a while; so only one can run at a time.
import { X509Certificate } from 'node:crypto';
import { mkdir, readFile, readdir, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startStandIn } from '../stand_in/service.mjs';
import { NeverComing, startDesktop, until } from '../virtual_desktop/desktop.mjs';

const BUILD_FOLDER = fileURLToPath(new URL('../../../build', import.meta.url));
export const PREFIX = join(BUILD_FOLDER, 'wine');
// The prefix links its Desktop folder to this one, and the shell finds no icon without it.
const HOME = join(PREFIX, 'home');

// Puts a blank and letters of no Western code page into the path of the data folder.
const USER = 'দীপা Roy';
export const LOCAL_APP_DATA = join(PREFIX, 'drive_c/users', USER, 'AppData/Local');

// No offers to download .NET or a browser, no host menu entries, and no dialog after a crash.
const UNWANTED = ['mscoree', 'mshtml', 'winemenubuilder.exe', 'winedbg.exe'];

const TRUSTED_ROOTS = String.raw`HKCU\Software\Microsoft\SystemCertificates\Root\Certificates`;
// What the tests need of a whole prefix, and one left unfinished lacks: the enumerator of audio
// devices.
const AUDIO_DEVICES_CLASS = String.raw`[Software\\Classes\\CLSID\\{BCDE0395-E52F-467C-8E3D-C4579291692E}]`;
const CERTIFICATE_PROPERTY = 32;
// A server that ends when it finds one already running for the prefix gives way to that one.
const OTHER_SERVER_GRACE_MS = 1000;

export function windowsProgram(name) {
  return join(BUILD_FOLDER, 'windows/tests', `${name}.exe`);
}

// Wine's services detach themselves, and its server does not always take them along when it ends.
// They are known by the temporary folder of this run, which stands in their environment.
async function killLeftovers(folder) {
  for (const id of (await readdir('/proc')).filter(Number)) {
    await readFile(`/proc/${id}/environ`)
      .then((environment) => environment.includes(folder) && process.kill(Number(id), 'SIGKILL'))
      .catch(() => {});
  }
}

/** What a process is doing, as the system tells it: its state and where it waits. */
async function processState(pid) {
  const read = (name) => readFile(`/proc/${pid}/${name}`, 'utf8').catch(() => '?');
  const [stat, waitsIn] = await Promise.all([read('stat'), read('wchan')]);
  return `state ${stat.split(') ')[1]?.[0] ?? '?'}, waiting in ${waitsIn}`;
}

class Wine {
  desktop;
  service;

  async start() {
    this.service = await startStandIn();
    this.desktop = await startDesktop({ tray: true });
    Object.assign(this.desktop.environment, this.service.environment, {
      USER,
      HOME,
      WINEPREFIX: PREFIX,
      WINEDEBUG: '-all',
      WINEDLLOVERRIDES: `${UNWANTED}=`,
    });
    await this.#makePrefix();
    await this.#boot();
    await this.#trust(this.service.certificatePath);
  }

  async stop() {
    if (this.desktop) {
      await this.desktop.stop();
      await killLeftovers(this.desktop.folder);
    }
    await this.service?.stop();
  }

  spawn(program, ...args) {
    return this.desktop.processes.spawn('wine', [program, ...args]);
  }

  /** Runs `reg` and returns its output, or nothing when the key or the value is not there. */
  registry(...args) {
    return this.desktop.processes.run('wine', ['reg', ...args]).catch(() => undefined);
  }

  // A prefix whose making was cut short, however that came about, is never finished later: Wine
  // takes it as made, and every program that wants a microphone finds none. So it is made in a
  // step of its own that runs to its end, with the server gone and the registry written, and is
  // made again whenever it is not whole.
  async #makePrefix() {
    const isWhole = () =>
      readFile(join(PREFIX, 'system.reg'), 'utf8').then(
        (registry) => registry.includes(AUDIO_DEVICES_CLASS),
        () => false,
      );
    if (await isWhole()) return;
    await rm(PREFIX, { recursive: true, force: true });
    await mkdir(HOME, { recursive: true });
    await this.desktop.processes.run('wine', ['wineboot', '--init']);
    await this.desktop.processes.run('wineserver', ['--wait']);
    if (!(await isWhole())) throw new Error(`Wine left its prefix unfinished: ${PREFIX}`);
  }

  // Wine's services and its desktop belong to the first program that needs them, so that one has
  // to stay. Were it a test, they would hold its output open and ctest would wait for them. A server
  // that already runs for the prefix, left by an earlier run, is used instead: ours then ends.
  async #boot() {
    const args = ['--foreground', '--persistent'];
    const server = this.desktop.processes.spawn('wineserver', args, { stopSignal: 'SIGINT' });
    const answers = () =>
      this.desktop.processes.run('wineserver', ['-k0']).then(
        () => true,
        () => false,
      );
    let endedAt;
    await until('the Wine server', async () => {
      if (await answers()) return true;
      if (!server.hasExited) return false;
      // One that runs already may be a moment from answering, as it is while it starts.
      endedAt ??= performance.now();
      if (performance.now() - endedAt < OTHER_SERVER_GRACE_MS) return false;
      // Then only its own words can say why.
      await server.closed;
      throw new NeverComing(`wineserver ${args.join(' ')} ended: ${server.errorOutput}`);
    }).catch(async (error) => {
      if (server.hasExited) throw error;
      // One that runs and yet never answers has to be caught in the act.
      throw new Error(`${error.message} (the server: ${await processState(server.pid)})`);
    });
    const openDesktop = ['rundll32', 'user32,GetDesktopWindow'];
    await this.spawn('cmd', '/k', ...openDesktop, '&', 'echo', 'ready').readLine();
  }

  async #trust(pemFile) {
    const certificate = new X509Certificate(await readFile(pemFile));
    const header = Buffer.from(
      Uint32Array.of(CERTIFICATE_PROPERTY, 1, certificate.raw.length).buffer,
    );
    const blob = Buffer.concat([header, certificate.raw]).toString('hex');
    const key = `${TRUSTED_ROOTS}\\${certificate.fingerprint.replaceAll(':', '')}`;
    await this.registry('delete', TRUSTED_ROOTS, '/f');
    await this.registry('add', key, '/v', 'Blob', '/t', 'REG_BINARY', '/d', blob);
  }
}

export async function startWine() {
  const wine = new Wine();
  try {
    await wine.start();
  } catch (error) {
    await wine.stop();
    throw error;
  }
  return wine;
}
