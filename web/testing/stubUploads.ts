import { vi } from "vitest";
import type { Answer } from "./stubFetch";

// Test helper: an XMLHttpRequest stand-in for uploads. Each send reports its
// body going out in the given steps, then takes its answer from `answer`,
// which may hold it back by returning a promise.

export interface SentUpload {
  method: string;
  url: string;
  contentType: string | undefined;
  body: Blob;
  /** The file's name when the body is a file. */
  name: string | undefined;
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
    send(body: Blob) {
      const sent: SentUpload = {
        method: this.method,
        url: this.url,
        contentType: this.headers["content-type"],
        body,
        name: body instanceof File ? body.name : undefined,
      };
      uploads.push(sent);
      void this.run(sent);
    }

    private async run(sent: SentUpload) {
      for (const step of steps) {
        await Promise.resolve();
        if (this.over) return;
        const total = sent.body.size;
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

/** A file of `size` bytes, for uploads. */
export const imageFile = (name: string, type = "image/jpeg", size = 1000): File => new File([new Uint8Array(size)], name, { type });
