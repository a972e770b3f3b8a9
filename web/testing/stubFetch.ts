import { vi } from "vitest";

// Test helper: a fetch stub that answers each call from the given list in turn.

export type Answer =
  | { status: number; body: string; contentType?: string; headers?: Record<string, string> }
  | { networkError: Error };

export function stubFetch(...answers: Answer[]) {
  const fetchStub = vi.fn(async (_url: string, _init?: RequestInit) => {
    const answer = answers.shift();
    if (answer === undefined) throw new Error("unexpected request");
    if ("networkError" in answer) throw answer.networkError;
    // A 204 answer may carry no body at all.
    return new Response(answer.status === 204 ? null : answer.body, {
      status: answer.status,
      headers: { "Content-Type": answer.contentType ?? "application/json", ...answer.headers },
    });
  });
  vi.stubGlobal("fetch", fetchStub);
  return fetchStub;
}

export const json = (value: unknown, status = 200): Answer => ({ status, body: JSON.stringify(value) });

/** A list page whose Link header names `next` as the page after it. */
export const jsonPage = (value: unknown[], next: string): Answer => ({
  status: 200,
  body: JSON.stringify(value),
  headers: { Link: `<${next}>; rel="next"` },
});

export const HTML_DOCUMENT: Answer = {
  status: 200,
  body: '<!doctype html><html lang="en"><body><div id="root"></div></body></html>',
  contentType: "text/html",
};
