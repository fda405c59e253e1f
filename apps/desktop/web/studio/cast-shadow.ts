// Shadows painted once into images that frame what casts them.
//
// A web view that draws without a GPU blurs a shadow anew whenever anything it falls on or around
// is drawn again: each typed letter and each blink of the caret on a card, each frame of a moving
// thumbnail, each search in a list of recordings, each change of a button as a dictation goes on.
// Drawing again the two buttons that a dictation changes took the studio about 20 ms with their
// shadows blurred and about 5 without, and the whole Overview took about a third longer with its
// cards' shadows blurred. An image is only copied.
//
// An element that casts a shadow names it in `--cast-shadow`. Its outer layers are painted into an
// image; what lies inside it stays a plain shadow, which costs little. One image, stretched along
// the edges, frames every element that is long enough for its corners; a shorter one casts a
// shadow of another shape, weaker along its sides, so it is painted for that element's own size.

const ROOT = document.documentElement;
interface ShadowLayer {
  color: string;
  x: number;
  y: number;
  blur: number;
  spread: number;
}

/** A shadow's outer layers, to paint, and its inner ones, to keep as they are. */
interface Cast {
  outer: ShadowLayer[];
  inner: string;
}

const OUTER = /^(rgba?\([^)]*\)) (-?[\d.]+)px (-?[\d.]+)px ([\d.]+)px (-?[\d.]+)px$/;

/** A shadow as the page computes it, or null for one whose outer layers it cannot paint. */
function castOf(shadow: string): Cast | null {
  const probe = document.createElement('div');
  probe.style.cssText = 'position: absolute; visibility: hidden';
  probe.style.boxShadow = shadow;
  document.body.append(probe);
  const computed = getComputedStyle(probe).boxShadow;
  probe.remove();
  const outer: ShadowLayer[] = [];
  const inner: string[] = [];
  if (computed === 'none') return { outer, inner: 'none' };
  for (const text of computed.split(/,(?![^(]*\))/).map((layer) => layer.trim())) {
    if (text.endsWith(' inset')) {
      inner.push(text);
      continue;
    }
    const match = OUTER.exec(text);
    if (!match) return null;
    const [color, x, y, blur, spread] = match.slice(1);
    outer.push({
      color: color!,
      x: Number(x),
      y: Number(y),
      blur: Number(blur),
      spread: Number(spread),
    });
  }
  return { outer, inner: inner.join(', ') || 'none' };
}

/** The image and the border-image values that frame an element with it. */
interface Frame {
  url: string;
  slice: string;
  width: string;
  // How far the shadow reaches out from the element.
  outset: number;
}

/** An element's size in CSS pixels; a side left out is one long enough to be stretched. */
interface Size {
  width?: number;
  height?: number;
}

// A Gaussian blur's radius is twice its deviation, and beyond three deviations nothing shows.
function outsetOf(layers: ShadowLayer[]): number {
  const reachOf = (layer: ShadowLayer) =>
    Math.max(Math.abs(layer.x), Math.abs(layer.y)) + layer.spread + layer.blur * 1.5;
  return Math.ceil(Math.max(...layers.map(reachOf))) + 1;
}

/** How short a side is that is painted as it is rather than stretched. */
function shortOf(layers: ShadowLayer[], radius: number): number {
  return 2 * (radius + outsetOf(layers));
}

/**
 * An element with the shadow around it and nothing inside it, as an outer shadow is never drawn
 * under its box. Along a side left out of `size` the element is just long enough for its two
 * corners and the 2 px between them, which are the same along the whole edge and stretch to any
 * length. Along a side given, it is that long and is not stretched at all.
 */
function paint(layers: ShadowLayer[], radius: number, scale: number, size: Size): Frame | null {
  const outset = outsetOf(layers);
  // How far in from either end of a side the shadow still changes along it.
  const corner = radius + outset;
  const [width, height] = [size.width, size.height].map((given) => given ?? 2 * corner + 2);
  const canvas = document.createElement('canvas');
  canvas.width = Math.round((width! + 2 * outset) * scale);
  canvas.height = Math.round((height! + 2 * outset) * scale);
  const context = canvas.getContext('2d');
  if (!context) return null;

  // Only the shadows are wanted, so the shape itself is drawn far off the canvas. The first layer
  // lies on top.
  const far = canvas.width * 2;
  const shape = (spread: number) => {
    context.beginPath();
    const [x, y] = [outset - spread, outset - spread];
    context.roundRect(x, y, width! + 2 * spread, height! + 2 * spread, radius + spread);
    context.fill();
  };
  for (const layer of layers.toReversed()) {
    context.setTransform(scale, 0, 0, scale, -far * scale, 0);
    context.shadowColor = layer.color;
    // Neither of these follows the canvas's scale.
    context.shadowBlur = layer.blur * scale;
    context.shadowOffsetX = (layer.x + far) * scale;
    context.shadowOffsetY = layer.y * scale;
    shape(layer.spread);
  }
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.shadowColor = 'transparent';
  context.globalCompositeOperation = 'destination-out';
  shape(0);

  // A side given is cut in two at a whole pixel, so that nothing of it is stretched.
  const cut = (given: number | undefined, pixels: number) => {
    const stretched = (outset + corner) * scale;
    const [start, end] =
      given === undefined
        ? [stretched, stretched]
        : [Math.floor(pixels / 2), Math.ceil(pixels / 2)];
    return { slices: [start, end], widths: [start / scale, end / scale] };
  };
  const across = cut(size.height, canvas.height);
  const along = cut(size.width, canvas.width);
  // Top, right, bottom and left.
  const sides = (of: 'slices' | 'widths', unit: string) =>
    [across[of][0], along[of][1], across[of][1], along[of][0]]
      .map((value) => `${value}${unit}`)
      .join(' ');
  return {
    url: canvas.toDataURL(),
    slice: sides('slices', ''),
    width: sides('widths', 'px'),
    outset,
  };
}

/** What is painted for the current theme and size of pixel. */
interface Look {
  scale: number;
  casts: Map<string, Cast | null>;
  // The name of the rule that frames an element of each kind, or null for one that cannot be.
  framings: Map<string, string | null>;
  // An image in a style loads apart from the page, and one that is not in yet when an element is
  // first drawn is missing from that frame and drawn again, a frame later. Each is fetched as soon
  // as it is painted, before any element names it, and held while it may be named.
  images: HTMLImageElement[];
}

let look: Look = { scale: 1, casts: new Map(), framings: new Map(), images: [] };

// Each way of framing an element is a rule of its own, which the elements name: an element that
// held the image itself would make the engine read and keep it anew for each element made, a new
// button with each dictation.
const framingSheet = document.createElement('style');
// Distinct sizes of short elements come from a handful of layouts.
const MOST_FRAMINGS = 200;

// A change to a style sheet has the engine work out the style of the whole page again, so the new
// rules of a batch of elements go in together, once their names are given out.
const unwritten: string[] = [];
// The rules of the last look are to go first.
let rewritten = false;

function writeRules() {
  if (!rewritten && unwritten.length === 0) return;
  if (!framingSheet.isConnected) document.head.append(framingSheet);
  const rules = framingSheet.sheet!;
  if (rewritten) while (rules.cssRules.length) rules.deleteRule(0);
  rewritten = false;
  for (const rule of unwritten.splice(0)) rules.insertRule(rule, rules.cssRules.length);
}

function fetched(frame: Frame): Frame {
  const image = new Image();
  image.src = frame.url;
  look.images.push(image);
  return frame;
}

function cached<T>(cache: Map<string, T>, key: string, make: () => T): T {
  if (!cache.has(key)) cache.set(key, make());
  return cache.get(key)!;
}

/** The custom properties that the style sheet frames an element with. */
function framingOf(prefix: string, frame: Frame | null, border: number): string[] {
  return [
    `${prefix}-image: ${frame ? `url(${frame.url})` : 'none'}`,
    `${prefix}-slice: ${frame?.slice ?? '0'}`,
    `${prefix}-width: ${frame?.width ?? '0'}`,
    `${prefix}-outset: ${(frame?.outset ?? 0) + border}px`,
  ];
}

/** The name of the rule that frames an element casting `cast`, of this shape and size. */
function framingFor(shadow: string, cast: Cast, radius: number, border: number, size: Size) {
  const key = `${shadow}|${radius}|${border}|${size.width}|${size.height}`;
  return cached(look.framings, key, () => {
    const frame = cast.outer.length ? paint(cast.outer, radius, look.scale, size) : null;
    if (cast.outer.length && !frame) return null;
    if (frame) fetched(frame);
    const name = `f${look.framings.size}`;
    const properties = [...framingOf('--drawn', frame, border), `--kept-shadow: ${cast.inner}`];
    unwritten.push(`[data-drawn-shadow='${name}'] { ${properties.join('; ')} }`);
    // Sizes that change frame by frame would add rules without end, nearly all of them unused.
    if (look.framings.size === MOST_FRAMINGS && sizes.size < MOST_FRAMINGS / 2) {
      queueMicrotask(paintShadows);
    }
    return name;
  });
}

// The elements watched, with the size each had when it was last seen.
const sizes = new Map<HTMLElement, { width: number; height: number }>();

/** Frames an element with an image of the shadow it casts now, painted for its corners and size. */
function frame(element: HTMLElement, width: number, height: number) {
  if (!ROOT.hasAttribute('data-shadow-images')) {
    delete element.dataset.drawnShadow;
    return;
  }
  const style = getComputedStyle(element);
  const shadow = style.getPropertyValue('--cast-shadow').trim();
  const cast = cached(look.casts, shadow, () => castOf(shadow));
  const radius = parseFloat(style.borderTopLeftRadius) || 0;
  const border = parseFloat(style.borderTopWidth) || 0;
  // Too short a side is painted to the device pixel.
  const { scale } = look;
  const short = cast ? shortOf(cast.outer, radius) : 0;
  const exact = (side: number) => (side < short ? Math.round(side * scale) / scale : undefined);
  const size = { width: exact(width), height: exact(height) };
  const name = cast ? framingFor(shadow, cast, radius, border, size) : null;
  if (name) element.dataset.drawnShadow = name;
  else delete element.dataset.drawnShadow;
}

const watcher = new ResizeObserver((entries) => {
  for (const { target, borderBoxSize } of entries) {
    const element = target as HTMLElement;
    // An element taken out of the page is seen once more, with no size.
    if (!element.isConnected) {
      watcher.unobserve(element);
      sizes.delete(element);
      continue;
    }
    const { inlineSize: width, blockSize: height } = borderBoxSize[0]!;
    sizes.set(element, { width, height });
    frame(element, width, height);
  }
  writeRules();
});

// A new class may cast another shadow, as a button does when it turns from one colour to another.
const reclassed = new MutationObserver((records) => {
  for (const { target } of records) {
    const element = target as HTMLElement;
    const size = sizes.get(element);
    if (size) frame(element, size.width, size.height);
  }
  writeRules();
});

/**
 * A ref for an element that casts a shadow. Its size is first seen after the page is laid out and
 * before it is drawn, so that even its first frame has its image. The cards of a list of
 * recordings, many and always tall, take the shared image of the cards without it.
 */
export function castShadow(element: HTMLElement | null): void {
  if (!element) return;
  watcher.observe(element, { box: 'border-box' });
  reclassed.observe(element, { attributeFilter: ['class'] });
}

/** Paints the images for the current theme and size of pixel, or leaves the plain shadows. */
export function paintShadows(): void {
  const shadow = getComputedStyle(ROOT).getPropertyValue('--shadow-card').trim();
  const radius = parseFloat(getComputedStyle(ROOT).getPropertyValue('--radius-lg'));
  look = {
    scale: Math.max(1, devicePixelRatio),
    casts: new Map(),
    framings: new Map(),
    images: [],
  };
  unwritten.length = 0;
  rewritten = true;
  const cast = castOf(shadow);
  const card = cast && radius >= 0 ? paint(cast.outer, radius, look.scale, {}) : null;
  if (card) {
    // The recordings' cards, with their 1 px border.
    unwritten.push(`:root { ${framingOf('--card-shadow', fetched(card), 1).join('; ')} }`);
    ROOT.dataset.shadowImages = '';
  } else {
    delete ROOT.dataset.shadowImages;
  }
  for (const [element, { width, height }] of sizes) frame(element, width, height);
  writeRules();
}

/**
 * Paints it again whenever the system's scheme or the size of a pixel changes. The size of a pixel
 * can change while the window keeps its size in CSS pixels, when it moves to a screen of another
 * scale, so it is watched itself: a query that holds for the present ratio only, asked anew after
 * each change.
 */
export function followShadows(): () => void {
  const dark = matchMedia('(prefers-color-scheme: dark)');
  let pixel: MediaQueryList;
  const onPixelChange = () => {
    pixel.removeEventListener('change', onPixelChange);
    paintShadows();
    watchPixel();
  };
  const watchPixel = () => {
    pixel = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    pixel.addEventListener('change', onPixelChange);
  };
  dark.addEventListener('change', paintShadows);
  watchPixel();
  return () => {
    dark.removeEventListener('change', paintShadows);
    pixel.removeEventListener('change', onPixelChange);
  };
}
