import { NOTHING_RECEIVED, type ReadOutcome } from "./readOutcome";

/**
 * Sends one request and applies the reading rule: a 2xx body is read as JSON
 * whatever its content type; another status is ignored silently; a failed
 * request or a body that is not JSON is logged with `failureText` and the
 * error. Never rejects.
 */
export async function requestJson<T>(url: string, failureText: string, init?: RequestInit): Promise<ReadOutcome<T>> {
  try {
    const response = await (init === undefined ? fetch(url) : fetch(url, init));
    if (!response.ok) return NOTHING_RECEIVED;
    return { received: true, value: (await response.json()) as T };
  } catch (error) {
    console.error(failureText, error);
    return NOTHING_RECEIVED;
  }
}
