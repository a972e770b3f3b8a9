import { useState } from "react";
import type { FieldRefusals } from "../../domain";

export interface FieldRefusalsState {
  /** The messages to show by field: the form's own refusals of its last submit, else the store's of its last save. */
  fieldErrors: Readonly<Record<string, string>>;
  /** Holds a check's refusals; true when there are none and the form may send. */
  passes: (refusals: FieldRefusals) => boolean;
}

/** A form's check before it sends, shown where the store's field errors are shown. */
export function useFieldRefusals(storeErrors: Readonly<Record<string, string>>): FieldRefusalsState {
  const [refusals, setRefusals] = useState<FieldRefusals>({});
  const passes = (found: FieldRefusals) => {
    setRefusals(found);
    return Object.keys(found).length === 0;
  };
  // A refusal is newer than any answer: the form sent nothing after it.
  return { fieldErrors: Object.keys(refusals).length > 0 ? refusals : storeErrors, passes };
}
