import { until } from './until.mjs';

/** What `speak` takes, as 16-bit samples. */
export const MICROPHONE_FORMAT = { sampleRate: 48000, channels: 2 };

const RATE = `rate=${MICROPHONE_FORMAT.sampleRate}`;
const INTO_THE_ROOM = ['--device=room', '--raw', `--${RATE}`];

// The microphone hears what is played into the "room", and nothing of the speakers.
const SPEAKER_MODULES = [
  'module-native-protocol-unix auth-anonymous=1',
  'module-null-sink sink_name=speakers norewinds=1',
];
const MICROPHONE_MODULES = [
  `module-null-sink sink_name=room norewinds=1 ${RATE}`,
  'module-remap-source master=room.monitor source_name=microphone' +
    ' source_properties=device.description=Microphone',
];

/** A private PulseAudio, which can be stopped and started again. */
export class SoundServer {
  #processes;
  #server;

  constructor(processes) {
    this.#processes = processes;
  }

  async start({ microphone = true } = {}) {
    const modules = [...SPEAKER_MODULES, ...(microphone ? MICROPHONE_MODULES : [])];
    this.#server = this.#processes.spawn('pulseaudio', [
      ...['-n', '--daemonize=no', '--use-pid-file=no', '--exit-idle-time=-1', '--realtime=no'],
      ...modules.map((module) => `--load=${module}`),
    ]);
    await until('the sound server', () => this.#control('info'));
    await this.#control('set-default-sink', 'speakers');
    if (!microphone) return;
    await this.#control('set-default-source', 'microphone');
    // An idle null sink works in long blocks. This keeps it as prompt as a sound card.
    this.#processes.spawn('pacat', [...INTO_THE_ROOM, '--latency-msec=10', '/dev/zero']);
  }

  /** Ends the server as a crash would. */
  stop() {
    return this.#server.stop();
  }

  /** Resolves when all of `pcm` has been spoken into the microphone, in real time. */
  async speak(pcm) {
    // The server gets it far ahead of time, so a busy machine tears no holes into it.
    await this.#processes.run('pacat', [...INTO_THE_ROOM, '--latency-msec=10000'], { input: pcm });
  }

  /** Whether any program has the microphone open. */
  async isRecording() {
    return (await this.#control('list', 'short', 'source-outputs')).includes('protocol-native');
  }

  async #control(...args) {
    const { hasExited, exited, errorOutput } = this.#server;
    if (hasExited) throw new Error(`the sound server ended with ${await exited}: ${errorOutput}`);
    return this.#processes.run('pactl', args);
  }
}
