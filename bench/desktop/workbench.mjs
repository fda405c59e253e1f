import { startStandIn } from '../../tests/support/stand_in/service.mjs';
import { startDesktop } from '../../tests/support/virtual_desktop/desktop.mjs';
import { Vendaro } from '../../tests/support/virtual_desktop/vendaro.mjs';

/** Runs `measure` on a fresh desktop, with the program configured but not yet started. */
export async function onFreshDesktop(config, measure) {
  const service = await startStandIn();
  const desktop = await startDesktop({ compositor: true, tray: true });
  try {
    const vendaro = new Vendaro(desktop, service);
    await vendaro.configure({ config });
    return await measure({ desktop, service, vendaro });
  } finally {
    await desktop.stop();
    await service.stop();
  }
}
