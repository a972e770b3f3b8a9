import { useCallback, useState } from "react";
import { messagesByField } from "./problem";
import type { StoreFailure, StoreOutcome } from "./storeOutcome";

export interface StoreSave {
  /** A save is under way. */
  saving: boolean;
  /** Why the last save failed; cleared when the next one starts. */
  failure: StoreFailure | null;
  /** The backend's word on each field of the last failed save. */
  fieldErrors: Record<string, string>;
  save: <T>(call: () => Promise<StoreOutcome<T>>) => Promise<StoreOutcome<T>>;
}

/** The busy flag and the failure of a form that waits for the store's answer. */
export function useStoreSave(): StoreSave {
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<StoreFailure | null>(null);

  const save = useCallback(async <T,>(call: () => Promise<StoreOutcome<T>>) => {
    setSaving(true);
    setFailure(null);
    const outcome = await call();
    setSaving(false);
    if (!outcome.ok) setFailure(outcome.failure);
    return outcome;
  }, []);

  return { saving, failure, fieldErrors: messagesByField(failure?.errors ?? []), save };
}
