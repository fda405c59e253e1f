// The fine, close layer of the cards' shadow, painted once into an image that frames each card.
//
// A web view that draws without a GPU blurs a shadow this small anew over the whole card whenever
// any pixel on the card changes: each typed letter and each blink of the caret in a field on it,
// each frame of a moving thumbnail. That took longer than the keys came. An image is only copied.
// The wider layer stays a shadow, since the same web view draws that one quickly.

const ROOT = document.documentElement;

interface ShadowLayer {
  color: string;
  x: number;
  y: number;
  blur: number;
  spread: number;
}

/** The one outer layer that `--shadow-card-fine` computes to, or null for anything else. */
function fineLayer(): ShadowLayer | null {
  const probe = document.createElement('div');
  probe.style.cssText =
    'position: absolute; visibility: hidden; box-shadow: var(--shadow-card-fine)';
  document.body.append(probe);
  const computed = getComputedStyle(probe).boxShadow;
  probe.remove();
  const match = /^(rgba?\([^)]*\)) (-?[\d.]+)px (-?[\d.]+)px ([\d.]+)px (-?[\d.]+)px$/.exec(
    computed,
  );
  if (!match) return null;
  const [color, x, y, blur, spread] = match.slice(1);
  return { color: color!, x: Number(x), y: Number(y), blur: Number(blur), spread: Number(spread) };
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
function paint(layer: ShadowLayer, radius: number, scale: number) {
  const reach = Math.max(Math.abs(layer.x), Math.abs(layer.y)) + layer.spread;
  // A Gaussian blur's radius is twice its deviation, and beyond three deviations nothing shows.
  const outset = Math.ceil(reach + layer.blur * 1.5) + 1;
  const box = 2 * (radius + outset) + 2;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = (box + 2 * outset) * scale;
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.scale(scale, scale);

  // Only the shadow is wanted, so the shape itself is drawn far off the canvas.
  const far = canvas.width * 2;
  context.shadowColor = layer.color;
  // Neither of these follows the canvas's scale.
  context.shadowBlur = layer.blur * scale;
  context.shadowOffsetX = (layer.x + far) * scale;
  context.shadowOffsetY = layer.y * scale;
  context.translate(-far, 0);
  roundRect(context, outset - layer.spread, box + 2 * layer.spread, radius + layer.spread);
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.shadowColor = 'transparent';
  context.globalCompositeOperation = 'destination-out';
  roundRect(context, outset, box, radius);

  return { url: canvas.toDataURL(), outset, slice: 2 * outset + radius };
}

/** Paints the image for the current theme and size of pixel, or leaves the plain shadow. */
export function paintCardShadow(): void {
  const layer = fineLayer();
  const radius = parseFloat(getComputedStyle(ROOT).getPropertyValue('--radius-lg'));
  const scale = Math.max(1, devicePixelRatio);
  const painted = layer && radius >= 0 ? paint(layer, radius, scale) : null;
  if (!painted) {
    delete ROOT.dataset.cardShadow;
    return;
  }
  ROOT.style.setProperty('--card-shadow-image', `url(${painted.url})`);
  ROOT.style.setProperty('--card-shadow-slice', String(painted.slice * scale));
  ROOT.style.setProperty('--card-shadow-width', `${painted.slice}px`);
  ROOT.style.setProperty('--card-shadow-outset', `${painted.outset}px`);
  ROOT.dataset.cardShadow = '';
}

/** Paints it again whenever the system's scheme or the size of a pixel changes. */
export function followCardShadow(): () => void {
  const dark = matchMedia('(prefers-color-scheme: dark)');
  let scale = devicePixelRatio;
  const onResize = () => {
    if (devicePixelRatio === scale) return;
    scale = devicePixelRatio;
    paintCardShadow();
  };
  dark.addEventListener('change', paintCardShadow);
  addEventListener('resize', onResize);
  return () => {
    dark.removeEventListener('change', paintCardShadow);
    removeEventListener('resize', onResize);
  };
}
