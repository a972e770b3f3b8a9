import { useCallback, useState } from "react";

export const SAVED_FOR_MS = 2000;

/**
 * A confirmation flag that a press turns on for two seconds. Each press
 * starts its own timer and none is cancelled, so the earliest press decides
 * when the flag goes off.
 */
export function useSavedFlag(): [saved: boolean, save: () => void] {
  const [saved, setSaved] = useState(false);
  const save = useCallback(() => {
    setSaved(true);
    setTimeout(() => setSaved(false), SAVED_FOR_MS);
  }, []);
  return [saved, save];
}
