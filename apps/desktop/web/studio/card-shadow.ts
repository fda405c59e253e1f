// Cards' shadows, painted once into images that frame the cards.
//
// A web view that draws without a GPU blurs a shadow anew over the whole card whenever any pixel
// on the card changes: each typed letter and each blink of the caret in a field on it, each frame
// of a moving thumbnail, each search in a list of recordings. That took longer than keys come. An
// image is only copied. Every card takes the fine, close layer from an image, which it blurs
// slowest; the recordings, drawn many at a time and tall enough, take the wide layer as well.

const ROOT = document.documentElement;

interface ShadowLayer {
  color: string;
  x: number;
  y: number;
  blur: number;
  spread: number;
}

/** The outer layers that a shadow token computes to, or null for any it cannot paint. */
function layersOf(token: string): ShadowLayer[] | null {
  const probe = document.createElement('div');
  probe.style.cssText = `position: absolute; visibility: hidden; box-shadow: var(${token})`;
  document.body.append(probe);
  const computed = getComputedStyle(probe).boxShadow;
  probe.remove();
  const layer = /^(rgba?\([^)]*\)) (-?[\d.]+)px (-?[\d.]+)px ([\d.]+)px (-?[\d.]+)px$/;
  const layers = computed.split(/,(?![^(]*\))/).map((text) => layer.exec(text.trim()));
  if (layers.some((match) => !match)) return null;
  return layers.map((match) => {
    const [color, x, y, blur, spread] = match!.slice(1);
    return {
      color: color!,
      x: Number(x),
      y: Number(y),
      blur: Number(blur),
      spread: Number(spread),
    };
  });
}

function roundRect(context: CanvasRenderingContext2D, at: number, size: number, radius: number) {
  context.beginPath();
  context.roundRect(at, at, size, size, radius);
  context.fill();
}

/**
 * A square card with the shadow around it and nothing inside it, as an outer shadow is never
 * drawn under its box. Its corners hold all that the card's corners change; the 2 px between
 * them, the same along the whole edge, stretch to any card's length.
 */
function paint(layers: ShadowLayer[], radius: number, scale: number) {
  // A Gaussian blur's radius is twice its deviation, and beyond three deviations nothing shows.
  const reachOf = (layer: ShadowLayer) =>
    Math.max(Math.abs(layer.x), Math.abs(layer.y)) + layer.spread + layer.blur * 1.5;
  const outset = Math.ceil(Math.max(...layers.map(reachOf))) + 1;
  const box = 2 * (radius + outset) + 2;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = (box + 2 * outset) * scale;
  const context = canvas.getContext('2d');
  if (!context) return null;

  // Only the shadows are wanted, so the shape itself is drawn far off the canvas. The first layer
  // lies on top.
  const far = canvas.width * 2;
  for (const layer of layers.toReversed()) {
    context.setTransform(scale, 0, 0, scale, -far * scale, 0);
    context.shadowColor = layer.color;
    // Neither of these follows the canvas's scale.
    context.shadowBlur = layer.blur * scale;
    context.shadowOffsetX = (layer.x + far) * scale;
    context.shadowOffsetY = layer.y * scale;
    roundRect(context, outset - layer.spread, box + 2 * layer.spread, radius + layer.spread);
  }
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.shadowColor = 'transparent';
  context.globalCompositeOperation = 'destination-out';
  roundRect(context, outset, box, radius);

  return { url: canvas.toDataURL(), outset, slice: 2 * outset + radius };
}

// An image in a style loads apart from the page, and one that is not in yet when a card is first
// drawn is missing from that frame and drawn again, the whole card, a frame later. Each is fetched
// as soon as it is painted, well before the cards are laid out, and held while the style names it.
const fetched = new Map<string, HTMLImageElement>();

function set(name: string, layers: ShadowLayer[], radius: number, scale: number): boolean {
  const painted = paint(layers, radius, scale);
  if (!painted) return false;
  const image = new Image();
  image.src = painted.url;
  fetched.set(name, image);
  ROOT.style.setProperty(`--${name}-image`, `url(${painted.url})`);
  ROOT.style.setProperty(`--${name}-slice`, String(painted.slice * scale));
  ROOT.style.setProperty(`--${name}-width`, `${painted.slice}px`);
  ROOT.style.setProperty(`--${name}-outset`, `${painted.outset}px`);
  return true;
}

/** Paints the images for the current theme and size of pixel, or leaves the plain shadows. */
export function paintCardShadow(): void {
  const fine = layersOf('--shadow-card-fine');
  const whole = layersOf('--shadow-card');
  const radius = parseFloat(getComputedStyle(ROOT).getPropertyValue('--radius-lg'));
  const scale = Math.max(1, devicePixelRatio);
  const painted =
    fine &&
    whole &&
    radius >= 0 &&
    set('card-shadow-fine', fine, radius, scale) &&
    set('card-shadow-whole', whole, radius, scale);
  if (painted) ROOT.dataset.cardShadow = '';
  else delete ROOT.dataset.cardShadow;
}

/**
 * Paints it again whenever the system's scheme or the size of a pixel changes. The size of a pixel
 * can change while the window keeps its size in CSS pixels, when it moves to a screen of another
 * scale, so it is watched itself: a query that holds for the present ratio only, asked anew after
 * each change.
 */
export function followCardShadow(): () => void {
  const dark = matchMedia('(prefers-color-scheme: dark)');
  let pixel: MediaQueryList;
  const onPixelChange = () => {
    pixel.removeEventListener('change', onPixelChange);
    paintCardShadow();
    watchPixel();
  };
  const watchPixel = () => {
    pixel = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    pixel.addEventListener('change', onPixelChange);
  };
  dark.addEventListener('change', paintCardShadow);
  watchPixel();
  return () => {
    dark.removeEventListener('change', paintCardShadow);
    pixel.removeEventListener('change', onPixelChange);
  };
}
