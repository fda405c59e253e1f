// Usage: node demo.mjs <screenshot>
// One dictation on a virtual desktop, against the stand-in speech service.
import { startWindowScene } from './window_scene.mjs';

const WORDS = 'hello world café আমি বাংলায় বলি 🎉';
const EDITOR_POSITION = [560, 480];

const [screenshot] = process.argv.slice(2);
const cleanUps = [];
try {
  const owner = { after: (cleanUp) => cleanUps.push(cleanUp) };
  const { desktop, vendaro, studio } = await startWindowScene(owner, {
    compositor: true,
    tray: true,
  });
  const editor = await desktop.openTextWindow();
  await desktop.xdotool('getactivewindow', 'windowmove', '--sync', ...EDITOR_POSITION);

  console.log(`Holding Right Alt and saying: ${WORDS}`);
  await vendaro.dictate(WORDS);
  await editor.untilText(WORDS);
  console.log(`Arrived in the other window:  ${editor.text}`);

  await studio.untilShown('body', WORDS);
  await desktop.screenshot(screenshot);
  console.log(`Screenshot: ${screenshot}`);
} finally {
  await Promise.all(cleanUps.map((cleanUp) => cleanUp()));
}
