import type { FieldError } from "./problem";

// What every store call yields. Kept apart from the call itself so that the
// list helpers can speak of outcomes without reaching for the fetch code.

/** Why a call failed, ready to show; `errors` names the offending fields, if the backend did. */
export interface StoreFailure {
  message: string;
  status?: number;
  errors: FieldError[];
  /** The refusal's whole JSON body, for the calls that ask for it (see `StoreCall.keepProblem`). */
  problem?: Record<string, unknown>;
}

export type StoreOutcome<T> = { ok: true; value: T } | { ok: false; failure: StoreFailure };

/** The sentence a failure shows: what failed, why, and that nothing changed. */
export function failureMessage(what: string, reason: string): string {
  return `Could not ${what}: ${reason.replace(/[.\s]+$/, "")}. Nothing was changed.`;
}

/**
 * A failure ready to show. The request id goes on a line of its own under
 * the sentence, so that a failure on screen can be found in the server's log.
 */
export function storeFailure(what: string, reason: string, status?: number, errors: FieldError[] = [], requestId?: string | null): StoreFailure {
  return { message: failureMessage(what, reason) + (requestId ? `\nRequest id: ${requestId}` : ""), status, errors };
}
