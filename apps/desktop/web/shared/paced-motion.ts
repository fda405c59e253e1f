import type { RefObject } from 'preact';
import { useEffect } from 'preact/hooks';

// Each frame costs the engine a few milliseconds however little has moved, so the thumbnails' bars,
// which grow and shrink by at most 3 px in half a cycle, move in a few frames a second: four show
// each half in steps of under a pixel and a half, at a fifteenth of the cost of the sixty a display
// offers.
const FRAME_MS = 250;
// A window that nobody has used for this long, in the background, shows no motion until it is.
const UNWATCHED_MS = 5000;

/**
 * Moves the CSS animations inside `container` at the pace their motion needs instead of at every
 * display frame, and not at all in a hidden window or one left in the background for a while.
 */
export function usePacedMotion(container: RefObject<HTMLElement>): void {
  useEffect(() => {
    const origins = new WeakMap<Animation, number>();
    let lastUsed = performance.now();
    let timer: ReturnType<typeof setInterval> | undefined;

    const watched = () =>
      !document.hidden && (document.hasFocus() || performance.now() - lastUsed < UNWATCHED_MS);

    function step() {
      const now = performance.now();
      for (const animation of container.current?.getAnimations({ subtree: true }) ?? []) {
        if (!(animation instanceof CSSAnimation)) continue;
        if (!origins.has(animation)) {
          origins.set(animation, now - Number(animation.currentTime ?? 0));
          animation.pause();
        }
        animation.currentTime = now - origins.get(animation)!;
      }
      if (!watched()) stop();
    }
    function start() {
      timer ??= setInterval(step, FRAME_MS);
    }
    function stop() {
      clearInterval(timer);
      timer = undefined;
    }
    function onUse() {
      lastUsed = performance.now();
      if (watched()) start();
    }

    const listening = new AbortController();
    for (const event of ['focus', 'blur', 'pointermove'] as const) {
      addEventListener(event, onUse, { signal: listening.signal });
    }
    document.addEventListener('visibilitychange', onUse, { signal: listening.signal });
    // One that begins while the rest are still is put in step with them, and waits as they do.
    container.current?.addEventListener('animationstart', step, { signal: listening.signal });
    start();
    return () => {
      listening.abort();
      stop();
    };
  }, []);
}
