import { useSyncExternalStore } from "react";

// Tailwind's md breakpoint, from which the rail shows instead of the narrow bar.
const WIDE = "(min-width: 48rem)";

function subscribe(changed: () => void) {
  const query = window.matchMedia?.(WIDE);
  query?.addEventListener("change", changed);
  return () => query?.removeEventListener("change", changed);
}

// Without media queries (a test's document) the window counts as wide.
const narrowNow = () => window.matchMedia?.(WIDE).matches === false;

/** Whether the window is below md, where the narrow bar and its drawer stand in for the rail. */
export function useNarrowScreen(): boolean {
  return useSyncExternalStore(subscribe, narrowNow, () => false);
}
