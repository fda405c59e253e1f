/** Marks the root element while the page is hidden, for the token sheet's rule on transitions. */
export function markWhileHidden(): void {
  const mark = () => document.documentElement.toggleAttribute('data-hidden', document.hidden);
  mark();
  document.addEventListener('visibilitychange', mark);
}
