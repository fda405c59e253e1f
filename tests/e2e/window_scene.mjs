import { until } from '../support/virtual_desktop/desktop.mjs';
import { Inspector } from '../support/virtual_desktop/inspector.mjs';
import { PageWindow } from '../support/virtual_desktop/page_window.mjs';
import { PILL_TITLE, STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { prepareScene } from './scene.mjs';

/** A scene in which Vendaro shows its two windows, `studio` and `pill`. */
export async function startWindowScene(owner, options) {
  const scene = await prepareScene(owner, options);
  const { desktop, vendaro } = scene;
  const inspector = await Inspector.reserve();
  await vendaro.start({ args: [], env: inspector.environment });
  const open = async (title, page) =>
    new PageWindow(desktop, await desktop.untilWindow(title), await inspector.attach(page));
  const studio = await open(STUDIO_TITLE, 'index.html');
  const pill = await open(PILL_TITLE, 'overlay.html');
  await studio.untilShown('.nav-item');
  await pill.untilShown('.hud-pill');
  return { ...scene, open, studio, pill };
}

/** The program's visible window of a type such as 'NORMAL', 'DIALOG' or 'POPUP_MENU', if any. */
export async function findWindowOfType({ desktop }, type) {
  const ids = await desktop
    .xdotool('search', '--onlyvisible', '--class', 'vendaro')
    .catch(() => '');
  for (const id of ids.split('\n').filter(Boolean)) {
    const hint = await desktop.processes.run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']);
    if (hint.includes(`_NET_WM_WINDOW_TYPE_${type}`)) return id;
  }
}

/** Resolves once a dialog of the program has the focus. */
export function untilDialog(scene) {
  return until('a dialog', async () => {
    const active = await scene.desktop.xdotool('getactivewindow');
    return active === (await findWindowOfType(scene, 'DIALOG'));
  });
}
