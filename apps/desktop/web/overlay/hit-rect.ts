import type { RefObject } from 'preact';
import { useLayoutEffect, type Inputs } from 'preact/hooks';
import { BackendBridge } from '../shared/bridge';
import { ignoreFailure } from '../shared/errors';

/**
 * Keeps the core informed of the pill's box, the only place where the overlay window takes
 * clicks. `look` lists what the box depends on.
 */
export function useHitRectReport(pill: RefObject<HTMLElement>, look: Inputs): void {
  function reportHitRect() {
    if (!pill.current) return;
    const { x, y, width, height } = pill.current.getBoundingClientRect();
    ignoreFailure(BackendBridge.setOverlayHitRect({ x, y, width, height }));
  }

  useLayoutEffect(() => {
    reportHitRect();
    const frame = requestAnimationFrame(reportHitRect);
    return () => cancelAnimationFrame(frame);
  }, look);

  useLayoutEffect(() => {
    const observer = new ResizeObserver(reportHitRect);
    // The border box, because a change of status may animate the padding alone.
    observer.observe(pill.current!, { box: 'border-box' });
    // A window that starts hidden may get its size late, which moves the centred pill.
    addEventListener('resize', reportHitRect);
    return () => {
      observer.disconnect();
      removeEventListener('resize', reportHitRect);
    };
  }, []);
}
