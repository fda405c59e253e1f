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
    let mounted = true;
    const made: Unsubscribe[] = [];
    const unsubscribeAll = () => made.splice(0).forEach((unsubscribe) => void unsubscribe());

    async function subscribeAll() {
      for (const subscribe of subscriptions) {
        if (mounted) made.push(await subscribe());
      }
      if (!mounted) unsubscribeAll();
    }

    ignoreFailure(subscribeAll().finally(() => mounted && load()));
    return () => {
      mounted = false;
      unsubscribeAll();
    };
  }, []);
}
