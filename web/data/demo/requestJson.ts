import { NOTHING_RECEIVED, type ReadOutcome } from "./readOutcome";
import { WrongShapeError, type Guard } from "../shapes";

export interface RequestJsonOptions<T> {
  init?: RequestInit;
  /** The shape the page needs; a 2xx answer of another shape is logged and not received. */
  accepts?: Guard<T>;
}

/**
 * Sends one request and applies the reading rule: a 2xx body is read as JSON
 * whatever its content type; another status is ignored silently; a failed
 * request, a body that is not JSON or (with `accepts`) JSON of the wrong
 * shape is logged with `failureText` and the error. Never rejects.
 */
export async function requestJson<T>(
  url: string,
  failureText: string,
  { init, accepts }: RequestJsonOptions<T> = {},
): Promise<ReadOutcome<T>> {
  try {
    const response = await (init === undefined ? fetch(url) : fetch(url, init));
    if (!response.ok) return NOTHING_RECEIVED;
    const value: unknown = await response.json();
    if (accepts !== undefined && !accepts(value)) throw new WrongShapeError(url);
    return { received: true, value: value as T };
  } catch (error) {
    console.error(failureText, error);
    return NOTHING_RECEIVED;
  }
}
