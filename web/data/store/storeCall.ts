import { nextLinkTarget, sameServerPath } from "./linkHeader";
import type { ListPage } from "./listPage";
import { readJsonObject, readRefusal, type FieldError } from "./problem";
import { WrongShapeError, type Guard } from "../shapes";
import { fileBytes } from "./fileBytes";
import { failureMessage, storeFailure, type StoreFailure, type StoreOutcome } from "./storeOutcome";

export interface StoreCall<T> {
  url: string;
  init?: RequestInit;
  /** The shape of the answer's body; without it the call expects none (204). */
  accepts?: Guard<T>;
  /** Written to the console with the error when the call fails. */
  failureText: string;
  /** What the call does, for the user: "load the lots" gives "Could not load the lots: ...". */
  what: string;
  /** Keeps a refusal's whole JSON body in the failure, for refusals that carry more than a reason. */
  keepProblem?: boolean;
}

/**
 * One call to the store. Unlike the demo's reading rule nothing is silent:
 * a failure status, an unreachable server, a body that is not JSON or JSON
 * of the wrong shape each come back as a failure to show, and are logged
 * with `failureText`. Never rejects.
 */
export async function callStore<T>(call: StoreCall<T>): Promise<StoreOutcome<T>> {
  const answer = await exchange(call);
  return answer.ok ? { ok: true, value: answer.value } : answer;
}

/**
 * A call for one page of a list: as `callStore`, and the path of the next
 * page from the answer's Link header (rel="next"), kept only when it points
 * back to this document's server. No header means this is the last page.
 */
export async function callStoreListPage<T>(call: StoreCall<T[]>): Promise<StoreOutcome<ListPage<T>>> {
  const answer = await exchange(call);
  if (!answer.ok) return answer;
  const target = nextLinkTarget(answer.response.headers.get("Link"));
  const next = target === null ? null : sameServerPath(target, document.baseURI);
  return { ok: true, value: { items: answer.value, next } };
}

/** A file the server sent, with the answer's Content-Disposition header (null when absent). */
export interface StoreFile {
  blob: Blob;
  disposition: string | null;
}

/** A call whose answer is a file to save, not JSON: as `callStore` otherwise. */
export async function callStoreFile(call: Omit<StoreCall<StoreFile>, "accepts">): Promise<StoreOutcome<StoreFile>> {
  const answer = await exchange<void>(call);
  if (!answer.ok) return answer;
  try {
    return { ok: true, value: { blob: await answer.response.blob(), disposition: answer.response.headers.get("Content-Disposition") } };
  } catch (error) {
    console.error(call.failureText, error);
    return { ok: false, failure: { message: failureMessage(call.what, "the server's answer could not be read"), errors: [] } };
  }
}

type Exchange<T> = { ok: true; value: T; response: Response } | { ok: false; failure: StoreFailure };

async function exchange<T>({ url, init, accepts, failureText, what, keepProblem }: StoreCall<T>): Promise<Exchange<T>> {
  const fail = (error: unknown, reason: string, status?: number, errors: FieldError[] = [], requestId?: string | null): Exchange<T> => {
    console.error(failureText, error);
    return { ok: false, failure: storeFailure(what, reason, status, errors, requestId) };
  };

  // A file goes out as its bytes (see fileBytes): a Blob body would bring the desktop window down.
  if (init?.body instanceof Blob) {
    const bytes = await fileBytes(init.body);
    if (bytes === null) return fail(new Error(`the file for ${url} could not be read`), "the file could not be read");
    init = { ...init, body: bytes };
  }

  let response: Response;
  try {
    response = await (init === undefined ? fetch(url) : fetch(url, init));
  } catch (error) {
    return fail(error, "the server could not be reached");
  }

  if (!response.ok) {
    const text = await response.text().catch(() => "");
    const { reason, errors, requestId } = readRefusal(response.status, text, response.headers.get("X-Request-Id"));
    const refused = fail(new Error(`${response.status}: ${reason}`), reason, response.status, errors, requestId);
    if (keepProblem && !refused.ok) refused.failure.problem = readJsonObject(text);
    return refused;
  }
  if (accepts === undefined) return { ok: true, value: undefined as T, response };

  let value: unknown;
  try {
    value = await response.json();
  } catch (error) {
    return fail(error, "the server's answer could not be read");
  }
  if (!accepts(value)) return fail(new WrongShapeError(url), "the server's answer has the wrong shape");
  return { ok: true, value, response };
}
