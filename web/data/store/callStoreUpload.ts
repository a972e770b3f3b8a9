import { WrongShapeError, type Guard } from "../shapes";
import { fileBytes } from "./fileBytes";
import { readRefusal, type FieldError } from "./problem";
import { storeFailure, type StoreOutcome } from "./storeOutcome";

/** How much of a body has gone out; `total` is the body's size when the browser cannot tell. */
export interface SendProgress {
  loaded: number;
  total: number;
}

export interface StoreUpload<T> {
  url: string;
  body: Blob;
  contentType: string;
  accepts: Guard<T>;
  failureText: string;
  /** What the call does, for the user, as in `callStore`. */
  what: string;
  onProgress?: (progress: SendProgress) => void;
  /** Aborting stops the sending; the call then fails without a log line. */
  signal?: AbortSignal;
}

/** A 2xx answer's body and its status, for calls whose 200 and 201 mean different things. */
export interface UploadAnswer<T> {
  value: T;
  status: number;
}

/**
 * A POST of a file whose sending can be watched. fetch reports no progress
 * of a request body, XMLHttpRequest does; otherwise this keeps to
 * `callStore`'s rules: every failure comes back ready to show and is logged
 * with `failureText`, and the promise never rejects.
 */
export async function callStoreUpload<T>({ url, body, contentType, accepts, failureText, what, onProgress, signal }: StoreUpload<T>): Promise<StoreOutcome<UploadAnswer<T>>> {
  const stopped = (): StoreOutcome<UploadAnswer<T>> => ({ ok: false, failure: storeFailure(what, "the upload was stopped") });
  if (signal?.aborted) return stopped();
  const bytes = await fileBytes(body);
  if (bytes === null) {
    console.error(failureText, new Error(`the file for ${url} could not be read`));
    return { ok: false, failure: storeFailure(what, "the file could not be read") };
  }
  if (signal?.aborted) return stopped();
  return new Promise((resolve) => {
    const fail = (error: unknown, reason: string, status?: number, errors: FieldError[] = [], requestId?: string | null) => {
      if (error !== null) console.error(failureText, error);
      resolve({ ok: false, failure: storeFailure(what, reason, status, errors, requestId) });
    };

    const request = new XMLHttpRequest();
    request.open("POST", url);
    request.setRequestHeader("Content-Type", contentType);
    request.upload.addEventListener("progress", (event) => {
      onProgress?.({ loaded: event.loaded, total: event.lengthComputable && event.total > 0 ? event.total : bytes.byteLength });
    });
    request.addEventListener("load", () => {
      const { status, responseText } = request;
      if (status < 200 || status > 299) {
        const { reason, errors, requestId } = readRefusal(status, responseText, request.getResponseHeader("X-Request-Id"));
        return fail(new Error(`${status}: ${reason}`), reason, status, errors, requestId);
      }
      let value: unknown;
      try {
        value = JSON.parse(responseText);
      } catch (error) {
        return fail(error, "the server's answer could not be read");
      }
      if (!accepts(value)) return fail(new WrongShapeError(url), "the server's answer has the wrong shape");
      resolve({ ok: true, value: { value, status } });
    });
    request.addEventListener("error", () => fail(new Error(`POST ${url} failed`), "the server could not be reached"));
    request.addEventListener("abort", () => fail(null, "the upload was stopped"));
    signal?.addEventListener("abort", () => request.abort(), { once: true });
    request.send(bytes);
  });
}
