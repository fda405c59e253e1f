import { rm } from 'node:fs/promises';

import { after, before } from '../../support/bounded_test.mjs';
import { until } from '../../support/virtual_desktop/desktop.mjs';
import { Probe } from '../../support/wine/probe.mjs';
import { WindowsVendaro } from '../../support/wine/vendaro.mjs';
import { startWine } from '../../support/wine/wine.mjs';

export const NOTEPAD_TITLE = 'Untitled - Notepad';

// The tests of a file take turns on one Wine, which is slow to start.
let wine;
before(async () => (wine = await startWine()));
after(() => wine?.stop());

/** A freshly configured Vendaro that has not been started. The test `t` takes it down. */
export async function prepareScene(t, { config, keys } = {}) {
  const { desktop, service } = wine;
  const probe = new Probe(wine);
  const vendaro = new WindowsVendaro(wine);
  t.after(async () => {
    await vendaro.process?.stop();
    await probe.stop();
  });
  service.script();
  await desktop.xdotool('mousemove', 0, 0);
  await probe.passedKeys();
  await rm(vendaro.dataFolder, { recursive: true, force: true });
  await vendaro.configure({ config, keys });
  return { wine, desktop, service, probe, vendaro, keyboard: desktop.keyboard };
}

/** The same, with Vendaro running in the background and the focus on Notepad. */
export async function startScene(t, options) {
  const scene = await prepareScene(t, options);
  const { desktop, probe, vendaro } = scene;
  await vendaro.start();

  const notepad = wine.spawn('notepad');
  t.after(() => notepad.stop());
  await desktop.focusWindow(NOTEPAD_TITLE);
  await until('Notepad to be in front', async () => (await probe.window(NOTEPAD_TITLE)).foreground);

  const untilNotepadText = (expected) =>
    until(`Notepad to hold "${expected}"`, async () => {
      const text = await probe.notepadText();
      if (text !== expected) throw new Error(`it holds "${text}"`);
      return true;
    });
  return { ...scene, untilNotepadText };
}
