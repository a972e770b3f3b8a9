/** What a request yielded: a parsed 2xx body, or nothing to hold. */
export type ReadOutcome<T> = { received: true; value: T } | { received: false };

export const NOTHING_RECEIVED: ReadOutcome<never> = { received: false };
