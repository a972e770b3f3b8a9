import { useEffect, useRef, useState, type DependencyList, type Dispatch, type SetStateAction } from "react";
import type { ReadOutcome } from "./readOutcome";

export interface HeldAnswer<T> {
  held: T;
  setHeld: Dispatch<SetStateAction<T>>;
  /** True until the first request settles; later requests never set it again. */
  loading: boolean;
  /** False once the page is gone, so late answers can be dropped. */
  isMounted: () => boolean;
}

/**
 * Sends `request` when the page is shown and whenever `trigger` changes, and
 * holds each received answer. Requests are never cancelled: when they
 * overlap, the answer that arrives last wins. Answers arriving after the page
 * has gone are dropped.
 */
export function useHeldAnswer<T>(initial: T, request: () => Promise<ReadOutcome<T>>, trigger: DependencyList): HeldAnswer<T> {
  const [held, setHeld] = useState<T>(initial);
  const [loading, setLoading] = useState(true);
  const mounted = useRef(false);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    void request().then((outcome) => {
      if (!mounted.current) return;
      if (outcome.received) setHeld(outcome.value);
      setLoading(false);
    });
    // The trigger alone decides when to ask again.
  }, trigger);

  return { held, setHeld, loading, isMounted: () => mounted.current };
}
