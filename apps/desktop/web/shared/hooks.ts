import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Unsubscribe } from './bridge';
import { ignoreFailure } from './errors';

/** The value of the most recent render, for callbacks that outlive the render that made them. */
export function useLatest<T>(value: T): { readonly current: T } {
  const latest = useRef(value);
  latest.current = value;
  return latest;
}

/**
 * Ties a page to the core while the component is mounted. It subscribes before it runs `load`, so
 * that nothing falls between the two: the hotkeys work while the pages are still starting.
 */
export function useCoreConnection(
  load: () => Promise<void>,
  subscriptions: (() => Promise<Unsubscribe>)[],
): void {
  // A plain effect waits for a paint, which a hidden window does not get.
  useLayoutEffect(() => {
    // The core takes calls in the order in which they were made, so there is no need to wait.
    const made = subscriptions.map((subscribe) => subscribe());
    [...made, load()].forEach(ignoreFailure);
    return () => made.forEach((each) => ignoreFailure(each.then((unsubscribe) => unsubscribe())));
  }, []);
}
