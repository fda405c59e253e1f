/** Commands fail with plain text, everything else with an Error. */
export const errorText = (error: unknown) =>
  error instanceof Error ? error.message : String(error);

/** For calls whose failure the user can neither see the effect of nor do anything about. */
export function ignoreFailure(call: Promise<unknown>): void {
  call.catch(() => {});
}
