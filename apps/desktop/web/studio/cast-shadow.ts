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

// Splits at each separator that lies outside parentheses.
function splitOutside(text: string, separator: RegExp): string[] {
  const parts: string[] = [];
  let [depth, begun] = [0, 0];
  for (let at = 0; at < text.length; at++) {
    const char = text[at]!;
    if (char === '(') depth++;
    else if (char === ')') depth--;
    else if (depth === 0 && separator.test(char)) {
      parts.push(text.slice(begun, at));
      begun = at + 1;
    }
  }
  parts.push(text.slice(begun));
  return parts.map((part) => part.trim()).filter(Boolean);
}

const LENGTH = /^(-?[\d.]+)(px)?$/;

/** A colour that a canvas understands, with the page's choice between light and dark made. */
function resolvedColor(color: string, dark: boolean): string {
  const choice = /^light-dark\((.*)\)$/.exec(color);
  if (!choice) return color;
  const [light, darker] = splitOutside(choice[1]!, /,/);
  return resolvedColor((dark ? darker : light) ?? '', dark);
}

/**
 * A shadow as its custom property holds it, or null for one whose outer layers cannot be painted.
 * It is read as text rather than through a probe element's computed style: each probe had the
 * engine work out the style of the whole page again.
 */
function castOf(shadow: string, dark: boolean): Cast | null {
  const outer: ShadowLayer[] = [];
  const inner: string[] = [];
  if (shadow === 'none' || shadow === '') return { outer, inner: 'none' };
  for (const layer of splitOutside(shadow, /,/)) {
    const words = splitOutside(layer, /\s/);
    if (words.includes('inset')) {
      inner.push(layer);
      continue;
    }
    const lengths: number[] = [];
    const colors: string[] = [];
    for (const word of words) {
      const length = LENGTH.exec(word);
      // Only zero may go without its unit, and only pixels are painted.
      if (length && (length[2] || Number(length[1]) === 0)) lengths.push(Number(length[1]));
      else if (/^[a-z#]/i.test(word)) colors.push(word);
      else return null;
    }
    // Without a colour the shadow takes the element's own, which may differ from one to the next.
    if (lengths.length < 2 || lengths.length > 4 || colors.length !== 1) return null;
    const [x, y, blur = 0, spread = 0] = lengths as [number, number, number?, number?];
    if (blur < 0) return null;
    outer.push({ color: resolvedColor(colors[0]!, dark), x, y, blur, spread });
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

/** Whether a canvas takes a colour, which it shows by keeping what it had for one it does not. */
function understood(context: CanvasRenderingContext2D, color: string): boolean {
  const [first, second] = ['red', 'blue'].map((before) => {
    context.shadowColor = before;
    context.shadowColor = color;
    return context.shadowColor;
  });
  return first === second;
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
  if (!context || !layers.every((layer) => understood(context, layer.color))) return null;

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
  // Which of the colours that light-dark() names the page takes.
  dark: boolean;
  // The image of the recordings' cards, without which no element is framed.
  card?: HTMLImageElement;
  casts: Map<string, Cast | null>;
  // The cards' image as painted, with the shadow and the corners it was painted for.
  cardFrame?: Frame & { shadow: string; radius: number };
  // How an element of each kind is framed, or null for one that cannot be.
  framings: Map<string, Framing | null>;
  // The images by their address, which a card's frame and the recordings' frame share. Each is
  // fetched as soon as it is painted and held while it may be named.
  images: Map<string, HTMLImageElement>;
}

/** A rule that frames elements, and the image it names, if any. */
interface Framing {
  name: string;
  image?: HTMLImageElement;
}

const newLook = (scale: number, dark: boolean): Look => ({
  scale,
  dark,
  casts: new Map(),
  framings: new Map(),
  images: new Map(),
});
let look = newLook(1, false);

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

// The Linux web view loads an image apart from the page, a few milliseconds after it was painted,
// and an element that named one not yet in would be drawn with no shadow at all. So an element
// keeps its plain shadow, which looks the same, until its image has come.
function fetched(url: string): HTMLImageElement {
  return cached(look.images, url, () => {
    const image = new Image();
    image.src = url;
    image.addEventListener('load', () => {
      for (const [element, awaited] of awaiting) {
        const size = sizes.get(element);
        if (awaited === image && size) frame(element, size.width, size.height);
      }
      writeRules();
    });
    return image;
  });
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

/** How an element casting `cast`, of this shape and size, is framed, or null if it cannot be. */
function framingFor(shadow: string, cast: Cast, radius: number, border: number, size: Size) {
  const key = `${shadow}|${radius}|${border}|${size.width}|${size.height}`;
  const { cardFrame } = look;
  // A long element with the cards' shadow and corners is framed by their image.
  const likeTheCards =
    size.width === undefined &&
    size.height === undefined &&
    shadow === cardFrame?.shadow &&
    radius === cardFrame.radius;
  if (cardsOnly && !likeTheCards) return null;
  return cached(look.framings, key, (): Framing | null => {
    const frame = !cast.outer.length
      ? null
      : likeTheCards
        ? cardFrame
        : paint(cast.outer, radius, look.scale, size);
    if (cast.outer.length && !frame) return null;
    const name = `f${look.framings.size}`;
    const properties = [...framingOf('--drawn', frame, border), `--kept-shadow: ${cast.inner}`];
    unwritten.push(`[data-drawn-shadow='${name}'] { ${properties.join('; ')} }`);
    // Sizes that change frame by frame would add rules without end, nearly all of them unused.
    if (look.framings.size === MOST_FRAMINGS && sizes.size < MOST_FRAMINGS / 2) {
      queueMicrotask(paintShadows);
    }
    return { name, image: frame ? fetched(frame.url) : undefined };
  });
}

// The observer holds an element that it has not yet seen until the page is next laid out, and a
// hidden page is not. With the studio closed, each button that it showed and took away again was
// held for good, so elements are only watched while the page is shown, and those that came
// meanwhile once it is shown again.
const watched = new WeakSet<HTMLElement>();
// The elements the observer has seen, with the size each had when it was last seen.
const sizes = new Map<HTMLElement, { width: number; height: number }>();
// The elements that keep their plain shadow until their image is in.
const awaiting = new Map<HTMLElement, HTMLImageElement>();

/** Frames an element with an image of the shadow it casts now, painted for its corners and size. */
function frame(element: HTMLElement, width: number, height: number) {
  if (!look.card) {
    delete element.dataset.drawnShadow;
    return;
  }
  const style = getComputedStyle(element);
  const shadow = style.getPropertyValue('--cast-shadow').trim();
  const cast = cached(look.casts, shadow, () => castOf(shadow, look.dark));
  const radius = parseFloat(style.borderTopLeftRadius) || 0;
  const border = parseFloat(style.borderTopWidth) || 0;
  // Too short a side is painted to the device pixel.
  const { scale } = look;
  const short = cast ? shortOf(cast.outer, radius) : 0;
  const exact = (side: number) => (side < short ? Math.round(side * scale) / scale : undefined);
  const size = { width: exact(width), height: exact(height) };
  const framing = cast ? framingFor(shadow, cast, radius, border, size) : null;
  const { image } = framing ?? {};
  if (framing && (!image || image.complete)) {
    element.dataset.drawnShadow = framing.name;
    awaiting.delete(element);
  } else {
    delete element.dataset.drawnShadow;
    if (image) awaiting.set(element, image);
    else awaiting.delete(element);
  }
}

const watcher = new ResizeObserver((entries) => {
  for (const { target, borderBoxSize } of entries) {
    const element = target as HTMLElement;
    // An element taken out of the page is seen once more, with no size.
    if (!element.isConnected) {
      watcher.unobserve(element);
      watched.delete(element);
      sizes.delete(element);
      awaiting.delete(element);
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
 * A ref for an element that casts a shadow. Its size is seen after the page is laid out and before
 * it is drawn, so that an image already in for that size frames it in that very frame. The cards
 * of a list of recordings, many and always tall, take the shared image of the cards without it.
 */
export function castShadow(element: HTMLElement | null): void {
  if (!element) return;
  element.dataset.castsShadow = '';
  if (!document.hidden) watch(element);
}

function watch(element: HTMLElement) {
  if (watched.has(element)) return;
  watched.add(element);
  watcher.observe(element, { box: 'border-box' });
  reclassed.observe(element, { attributeFilter: ['class'] });
}

document.addEventListener('visibilitychange', () => {
  if (document.hidden) return;
  for (const element of document.querySelectorAll<HTMLElement>('[data-casts-shadow]')) {
    watch(element);
  }
});

// The images of a new theme or size of pixel are painted a while after it has come; meanwhile
// every element but the cards casts its plain shadow, which looks the same. At the start the
// studio's first frame and the pill's wait for each other, and painting the images, then drawing
// the studio again as they came in, held both back by 35 to 50 ms.
const PAINT_AFTER_MS = 1000;
let painting = 0;
// Whether the look in place has only the cards' image yet. That one is painted at once: blurring
// the large cards' shadows took half of the studio's first frame, and painted as the studio
// starts, before it has anything to draw, their image is in by the time they are drawn.
let cardsOnly = false;

/** Paints the images for the current theme and size of pixel, or leaves the plain shadows. */
export function paintShadows(): void {
  // Not the images of the last theme, nor those of the last size of pixel, in the meantime.
  delete ROOT.dataset.shadowImages;
  clearTimeout(painting);
  paintLook(true);
  painting = window.setTimeout(() => paintLook(false), PAINT_AFTER_MS);
}

function paintLook(onlyTheCards: boolean) {
  cardsOnly = onlyTheCards;
  const style = getComputedStyle(ROOT);
  const shadow = style.getPropertyValue('--shadow-card').trim();
  const radius = parseFloat(style.getPropertyValue('--radius-lg'));
  look = newLook(Math.max(1, devicePixelRatio), style.colorScheme === 'dark');
  unwritten.length = 0;
  rewritten = true;
  const cast = castOf(shadow, look.dark);
  const card = cast && radius >= 0 ? paint(cast.outer, radius, look.scale, {}) : null;
  if (card) {
    // The recordings' cards, with their 1 px border, which draw their image without asking.
    look.card = fetched(card.url);
    look.cardFrame = { ...card, shadow, radius };
    unwritten.push(`:root { ${framingOf('--card-shadow', card, 1).join('; ')} }`);
    const { card: image } = look;
    const shown = () => {
      if (image === look.card) ROOT.dataset.shadowImages = '';
    };
    if (image.complete) shown();
    else image.addEventListener('load', shown);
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
