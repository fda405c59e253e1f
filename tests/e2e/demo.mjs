// Usage: node demo.mjs <screenshot>
// One dictation on a virtual desktop, against the stand-in speech service.
import { STUDIO_TITLE } from '../support/virtual_desktop/vendaro.mjs';
import { prepareScene } from './scene.mjs';

const WORDS = 'hello world café আমি বাংলায় বলি 🎉';

const [screenshot] = process.argv.slice(2);
const cleanUps = [];
try {
  const owner = { after: (cleanUp) => cleanUps.push(cleanUp) };
  const { desktop, vendaro } = await prepareScene(owner, { compositor: true, tray: true });
  await vendaro.start({ args: [] });
  await desktop.untilWindow(STUDIO_TITLE);
  const editor = await desktop.openTextWindow();

  console.log(`Holding Right Alt and saying: ${WORDS}`);
  await vendaro.dictate(WORDS);
  await editor.untilText(WORDS);
  console.log(`Arrived in the other window:  ${editor.text}`);

  await vendaro.untilRecordings(1);
  await desktop.screenshot(screenshot);
  console.log(`Screenshot: ${screenshot}`);
} finally {
  await Promise.all(cleanUps.map((cleanUp) => cleanUp()));
}
