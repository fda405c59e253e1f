import { startStandIn } from '../support/stand_in/service.mjs';
import { startDesktop } from '../support/virtual_desktop/desktop.mjs';
import { Vendaro } from '../support/virtual_desktop/vendaro.mjs';

/**
 * A desktop, the stand-in service and a configured Vendaro that has not been started. `owner.after`
 * is given what takes them down, so a test passes its context.
 */
export async function prepareScene(owner, { config, keys, ...desktopOptions } = {}) {
  const [desktop, service] = await Promise.all(
    [startDesktop(desktopOptions), startStandIn()].map((starting) => {
      owner.after(async () => (await starting).stop());
      return starting;
    }),
  );
  const vendaro = new Vendaro(desktop, service);
  await vendaro.configure({ config, keys });
  return { desktop, service, vendaro, keyboard: desktop.keyboard, clipboard: desktop.clipboard };
}

/** The same, with Vendaro running in the background and the focus on a text window, `editor`. */
export async function startScene(owner, options) {
  const scene = await prepareScene(owner, options);
  await scene.vendaro.start();
  return { ...scene, editor: await scene.desktop.openTextWindow() };
}
