import { vi } from "vitest";
import type { Answer } from "./stubFetch";

// Test helper: an XMLHttpRequest stand-in for uploads. Each send reports its
// body going out in the given steps, then takes its answer from `answer`,
// which may hold it back by returning a promise.

export interface SentUpload {
  method: string;
  url: string;
  contentType: string | undefined;
  body: Uint8Array;
  /** The name of the file sent, for files made by `imageFile`. */
  name: string;
}

export interface UploadStub {
  uploads: SentUpload[];
}

/** The fractions of the body reported sent before the answer; by default half, then all. */
const DEFAULT_STEPS = [0.5, 1];

export function stubUploads(answer: (upload: SentUpload) => Answer | Promise<Answer>, steps: readonly number[] = DEFAULT_STEPS): UploadStub {
  const uploads: SentUpload[] = [];

  class StubRequest {
    status = 0;
    responseText = "";
    readonly upload = new EventTarget();
    private readonly events = new EventTarget();
    private method = "GET";
    private url = "";
    private readonly headers: Record<string, string> = {};
    private answerHeaders: Record<string, string> = {};
    private over = false;

    open(method: string, url: string) {
      this.method = method;
      this.url = url;
    }
    setRequestHeader(name: string, value: string) {
      this.headers[name.toLowerCase()] = value;
    }
    getResponseHeader(name: string): string | null {
      const found = Object.entries(this.answerHeaders).find(([key]) => key.toLowerCase() === name.toLowerCase());
      return found ? found[1] : null;
    }
    addEventListener(type: string, listener: EventListener, options?: AddEventListenerOptions) {
      this.events.addEventListener(type, listener, options);
    }
    abort() {
      if (this.over) return;
      this.over = true;
      this.events.dispatchEvent(new Event("abort"));
    }
    send(body: Uint8Array) {
      // Only bytes: the desktop window's web view cannot send a Blob.
      if (!(body instanceof Uint8Array)) throw new TypeError("an upload must send bytes, not a Blob");
      const sent: SentUpload = { method: this.method, url: this.url, contentType: this.headers["content-type"], body, name: nameIn(body) };
      uploads.push(sent);
      void this.run(sent);
    }

    private async run(sent: SentUpload) {
      for (const step of steps) {
        await Promise.resolve();
        if (this.over) return;
        const total = sent.body.byteLength;
        this.upload.dispatchEvent(Object.assign(new Event("progress"), { loaded: Math.round(total * step), total, lengthComputable: true }));
      }
      const reply = await answer(sent);
      if (this.over) return;
      this.over = true;
      if ("networkError" in reply) {
        this.events.dispatchEvent(new Event("error"));
        return;
      }
      this.status = reply.status;
      this.responseText = reply.body;
      this.answerHeaders = { "Content-Type": reply.contentType ?? "application/json", ...reply.headers };
      this.events.dispatchEvent(new Event("load"));
    }
  }

  vi.stubGlobal("XMLHttpRequest", StubRequest);
  return { uploads };
}

/**
 * A file of `size` bytes, for uploads. Its bytes begin with its name, so that
 * a test can tell which file an upload sent once only the bytes go out.
 */
export function imageFile(name: string, type = "image/jpeg", size = 1000): File {
  const bytes = new Uint8Array(size);
  bytes.set(new TextEncoder().encode(name).subarray(0, size));
  return new File([bytes], name, { type });
}

const nameIn = (body: Uint8Array): string => {
  const end = body.indexOf(0);
  return new TextDecoder().decode(end === -1 ? body : body.subarray(0, end));
};
