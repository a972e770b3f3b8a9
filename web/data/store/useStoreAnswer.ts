import { useCallback, useEffect, useState, type DependencyList, type Dispatch, type SetStateAction } from "react";
import type { StoreFailure, StoreOutcome } from "./storeOutcome";

export interface StoreAnswer<T> {
  /** The latest answer; kept on screen when a later load fails. */
  value: T | null;
  setValue: Dispatch<SetStateAction<T | null>>;
  /** True until the first load settles. */
  loading: boolean;
  /** Why the latest load failed; null once one succeeds. */
  failure: StoreFailure | null;
  /** Loads again with the same arguments. */
  reload: () => void;
}

/**
 * Loads when the page is shown and whenever `trigger` changes. Only the
 * answer to the latest load counts: an answer to a load that a newer one
 * has replaced, or that arrives after the page has gone, is dropped.
 */
export function useStoreAnswer<T>(load: () => Promise<StoreOutcome<T>>, trigger: DependencyList): StoreAnswer<T> {
  const [value, setValue] = useState<T | null>(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState<StoreFailure | null>(null);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    void load().then((outcome) => {
      if (!current) return;
      if (outcome.ok) {
        setValue(outcome.value);
        setFailure(null);
      } else {
        setFailure(outcome.failure);
      }
      setLoading(false);
    });
    return () => {
      current = false;
    };
    // The trigger and the reload count alone decide when to load again.
  }, [...trigger, attempt]);

  const reload = useCallback(() => setAttempt((count) => count + 1), []);
  return { value, setValue, loading, failure, reload };
}
