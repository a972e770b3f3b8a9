import { vi } from "vitest";
import { PLATFORM_CATALOG } from "./platformCatalog";
import { json, type Answer } from "./stubFetch";

// Test helper: a fetch stub that answers by "METHOD /path?query". A route
// given a list answers its calls in turn and repeats its last answer.

export type Routes = Record<string, Answer | Answer[]>;

export function stubStore(given: Routes) {
  // The platforms' catalog is asked once per page by the lot forms and the export review.
  const routes: Routes = { "GET /api/platforms": json(PLATFORM_CATALOG), ...given };
  const served: Record<string, number> = {};
  const fetchStub = vi.fn(async (url: string, init?: RequestInit) => {
    const key = `${init?.method ?? "GET"} ${url}`;
    const route = routes[key];
    if (route === undefined) throw new Error(`unexpected request ${key}`);
    const answers = Array.isArray(route) ? route : [route];
    const answer = answers[Math.min(served[key] ?? 0, answers.length - 1)];
    served[key] = (served[key] ?? 0) + 1;
    if ("networkError" in answer) throw answer.networkError;
    // A 204 answer may carry no body at all.
    return new Response(answer.status === 204 ? null : answer.body, {
      status: answer.status,
      headers: { "Content-Type": answer.contentType ?? "application/json", ...answer.headers },
    });
  });
  vi.stubGlobal("fetch", fetchStub);
  /** The requests sent, as "METHOD /path" with the body of each that had one. */
  const sent = () =>
    fetchStub.mock.calls.map(([url, init]) => ({ request: `${init?.method ?? "GET"} ${url}`, body: init?.body }));
  return { fetchStub, sent };
}

/** A failure answer as the store writes it. */
export const problem = (status: number, detail: string, errors: object[] = []): Answer => ({
  status,
  body: JSON.stringify({ type: "about:blank", title: "Refused", status, detail, errors }),
  contentType: "application/problem+json",
});

export const NO_CONTENT: Answer = { status: 204, body: "" };

/** The settings of a store that has never saved any: every default. */
export const DEFAULT_STORE_SETTINGS = {
  notifications: { newBid: true, lotEnding: true, lotSold: true, emailDigest: false },
  photoBaseUrl: null,
  platforms: {
    WHATNOT: { shippingProfile: null, hazmat: "Not Hazmat" },
    EBAY: { location: null, duration: "Days_7", dispatchTimeMax: 3, shippingProfile: null, returnProfile: null, paymentProfile: null,
      returnsAccepted: true, returnsWithin: "Days_30", returnShippingPaidBy: "Buyer", shippingService: null, shippingCost: null },
  },
};

/**
 * Settings in store mode loads the stored settings (every default here) and
 * lists the backups as it opens; this store has none yet.
 */
export const NO_BACKUPS: Routes = {
  "GET /api/backups": json({ supported: true, folder: "/srv/gavelry/backups", backups: [], totalBytes: 0 }),
  "GET /api/settings": json(DEFAULT_STORE_SETTINGS),
};

/** A store lot's dialogs list its photos as they open; this lot has none. */
export const noPhotos = (lotId: string): Routes => ({ [`GET /api/lots/${lotId}/photos`]: json([]) });
