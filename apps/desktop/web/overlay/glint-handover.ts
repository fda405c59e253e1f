import type { RefObject } from 'preact';
import { useLayoutEffect, useReducer, type Inputs } from 'preact/hooks';
import { BackendBridge, isShell } from '../shared/bridge';
import { ignoreFailure } from '../shared/errors';
import type { GlintLook, HitRect, OverlayGlint, Rgba } from '../shared/types';

/** Hides the page's own glint and stops its breath while the window draws it. */
const DRAWN_BY_WINDOW = 'drawn-by-window';

/**
 * The breath moves in steps an eighth of its length apart; three samples to each step find every
 * look it takes, and a smooth breath would still come out in looks close enough.
 */
const SAMPLES_PER_BREATH = 24;

/** Only the bars of the pill's designs: one colour, or colours spread evenly from left to right. */
const EVEN_LEFT_TO_RIGHT = /^linear-gradient\((?:90deg|to right), (?:rgba?\([^)]*\)(?:, |\)$))+$/;
const COLOUR = /rgba?\(([^)]*)\)/g;

/**
 * The pill has just started or shown the end of a dictation, when the studio in the same process is
 * busiest; the glint waits for the page to come to rest.
 */
const HAND_OVER_AFTER_MS = 1000;

let windowCannotDraw = false;

function readColour(channels: string): Rgba | null {
  const [red, green, blue, alpha = 1] = channels
    .split(/[\s,/]+/)
    .filter(Boolean)
    .map(Number);
  const values = [red, green, blue, alpha];
  if (values.some((value) => value === undefined || !Number.isFinite(value))) return null;
  return { red: red! / 255, green: green! / 255, blue: blue! / 255, alpha };
}

function glintColours(style: CSSStyleDeclaration): Rgba[] | null {
  const image = style.backgroundImage;
  const painted =
    image === 'none' ? style.backgroundColor : EVEN_LEFT_TO_RIGHT.test(image) ? image : '';
  const colours = [...painted.matchAll(COLOUR)].map((match) => readColour(match[1]!));
  return colours.length > 0 && colours.every(Boolean) ? (colours as Rgba[]) : null;
}

/** Each look that the running breath takes in one loop, read from the engine itself. */
function breathLooks(glint: HTMLElement, breath: Animation, loopMs: number): GlintLook[] {
  const stepSeconds = loopMs / SAMPLES_PER_BREATH / 1000;
  const looks: GlintLook[] = [];
  for (let sample = 0; sample < SAMPLES_PER_BREATH; sample++) {
    breath.currentTime = (sample * loopMs) / SAMPLES_PER_BREATH;
    const { opacity, transform } = getComputedStyle(glint);
    const look = {
      opacity: Number(opacity),
      stretch: transform === 'none' ? 1 : new DOMMatrixReadOnly(transform).a,
    };
    const last = looks.at(-1);
    if (last?.opacity === look.opacity && last.stretch === look.stretch)
      last.seconds += stepSeconds;
    else looks.push({ ...look, seconds: stepSeconds });
  }
  return looks;
}

/** The bar as the engine paints it, unstretched: its edges on whole pixels of the screen. */
function paintedBox(glint: HTMLElement, style: CSSStyleDeclaration): HitRect {
  const width = parseFloat(style.width);
  const stretched = glint.getBoundingClientRect();
  const left = stretched.x + (stretched.width - width) / 2;
  const snap = (edge: number) => Math.round(edge * devicePixelRatio) / devicePixelRatio;
  const [x, y] = [snap(left), snap(stretched.y)];
  return { x, y, width: snap(left + width) - x, height: snap(stretched.bottom) - y };
}

/** The glint as it breathes from where its paused breath stands, or nothing a window could draw. */
function describeGlint(glint: HTMLElement): OverlayGlint | null {
  const breath = glint.getAnimations().find((each) => each instanceof CSSAnimation);
  const loopMs = Number(breath?.effect?.getComputedTiming().duration);
  if (!breath || breath.currentTime === null || !(loopMs > 0)) return null;
  const style = getComputedStyle(glint);
  const colours = glintColours(style);
  if (!colours) return null;

  const phaseMs = Number(breath.currentTime) % loopMs;
  const looks = breathLooks(glint, breath, loopMs);
  breath.currentTime = phaseMs;
  return { box: paintedBox(glint, style), colours, looks, startSeconds: phaseMs / 1000 };
}

/** Until the pill and the glint have come to the size and place they rest at. */
async function settled(pill: HTMLElement): Promise<void> {
  const moving = pill
    .getAnimations({ subtree: true })
    .filter((each) => each instanceof CSSTransition);
  await Promise.all(moving.map((each) => each.finished.catch(() => undefined)));
}

/** Until the page has put a frame on screen since the call. */
async function framePainted(): Promise<void> {
  for (let frame = 0; frame < 2; frame++) await new Promise(requestAnimationFrame);
}

/**
 * The docked idle pill shows its glint all day, and each new look of it costs the engine a few
 * milliseconds of several threads, however small the glint. Where the window can draw it, the page
 * hands it over at rest, with the looks its own breath would take, and shows its own again as soon
 * as the pointer or another status needs the pill. `look` lists what the glint depends on.
 */
export function useGlintHandover(
  pill: RefObject<HTMLElement>,
  resting: boolean,
  look: Inputs,
): void {
  const [layout, relaidOut] = useReducer((count: number) => count + 1, 0);
  useLayoutEffect(() => {
    // The glint is centred in a window that may get its size late.
    addEventListener('resize', relaidOut);
    return () => removeEventListener('resize', relaidOut);
  }, []);

  useLayoutEffect(() => {
    const glint = pill.current?.querySelector<HTMLElement>('.idle-glint');
    if (!resting || !glint || !isShell() || windowCannotDraw) return;
    let current = true;
    let handedOver = false;
    void (async () => {
      await new Promise((resolve) => setTimeout(resolve, HAND_OVER_AFTER_MS));
      if (!current) return;
      await settled(pill.current!);
      if (!current) return;
      // Hidden first, so that the two glints are never seen together.
      glint.classList.add(DRAWN_BY_WINDOW);
      await framePainted();
      const description = current && describeGlint(glint);
      if (!description) return glint.classList.remove(DRAWN_BY_WINDOW);
      handedOver = true;
      const drawn = await BackendBridge.setOverlayGlint(description).catch(() => false);
      if (drawn) return;
      handedOver = false;
      windowCannotDraw = true;
      glint.classList.remove(DRAWN_BY_WINDOW);
    })();
    return () => {
      current = false;
      glint.classList.remove(DRAWN_BY_WINDOW);
      if (handedOver) ignoreFailure(BackendBridge.setOverlayGlint(null));
    };
  }, [resting, layout, ...look]);
}
