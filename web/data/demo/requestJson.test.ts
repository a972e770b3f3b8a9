import { beforeEach, describe, expect, it, vi } from "vitest";
import { HTML_DOCUMENT, json, stubFetch, type Answer } from "../../testing/stubFetch";
import { fetchBids, fetchLots, fetchStats, postLot } from "./requests";
import { requestJson } from "./requestJson";

let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("requestJson reading rule", () => {
  const networkError = new TypeError("Failed to fetch");

  it.each<[string, Answer, unknown, "logged" | "silent"]>([
    ["a 2xx JSON body is received", json([{ id: "1" }]), { received: true, value: [{ id: "1" }] }, "silent"],
    ["a 2xx empty array is received as it is", json([]), { received: true, value: [] }, "silent"],
    ["a 201 is a success too", json({ id: "9" }, 201), { received: true, value: { id: "9" } }, "silent"],
    ["a 2xx JSON body is read whatever its content type", { status: 200, body: "[1]", contentType: "text/html" }, { received: true, value: [1] }, "silent"],
    ["a 2xx HTML body is logged and not received", HTML_DOCUMENT, { received: false }, "logged"],
    ["a 500 is ignored silently", { status: 500, body: "oops" }, { received: false }, "silent"],
    ["a 404 with a JSON body is ignored silently", json([{ id: "1" }], 404), { received: false }, "silent"],
    ["a network error is logged and not received", { networkError }, { received: false }, "logged"],
  ])("%s", async (_name, answer, expected, logging) => {
    stubFetch(answer);
    expect(await requestJson("/api/lots?", "Failed to fetch lots:")).toEqual(expected);
    if (logging === "silent") {
      expect(consoleError).not.toHaveBeenCalled();
    } else {
      expect(consoleError).toHaveBeenCalledTimes(1);
      expect(consoleError.mock.calls[0][0]).toBe("Failed to fetch lots:");
      expect(consoleError.mock.calls[0][1]).toBeInstanceOf(Error);
    }
  });

  it("logs the very error value the request failed with", async () => {
    stubFetch({ networkError });
    await requestJson("/api/bids", "Failed to fetch bids:");
    expect(consoleError).toHaveBeenCalledWith("Failed to fetch bids:", networkError);
  });
});

describe("the four requests", () => {
  it.each<[string, () => Promise<unknown>, string, string]>([
    ["statistics", fetchStats, "/api/stats", "Failed to fetch stats:"],
    ["lot list", () => fetchLots("LIVE", "HIBID"), "/api/lots?status=LIVE&platform=HIBID", "Failed to fetch lots:"],
    ["bid list", fetchBids, "/api/bids", "Failed to fetch bids:"],
    ["create lot", () => postLot({ title: "T", description: "", platform: "OTHER", startingPrice: 0 }), "/api/lots", "Failed to create lot:"],
  ])("%s goes to its path and logs its own failure text", async (_name, send, path, failureText) => {
    const fetchStub = stubFetch(HTML_DOCUMENT);
    await send();
    expect(fetchStub.mock.calls[0][0]).toBe(path);
    expect(consoleError).toHaveBeenCalledWith(failureText, expect.any(SyntaxError));
  });

  it("GET requests add nothing of their own to the fetch defaults", async () => {
    const fetchStub = stubFetch(json([]), json([]), json({}));
    await fetchLots("ALL", "ALL");
    await fetchBids();
    await fetchStats();
    for (const call of fetchStub.mock.calls) expect(call[1]).toBeUndefined();
  });

  it("the create request posts the JSON body with its content type", async () => {
    const fetchStub = stubFetch(json({ id: "5" }, 201));
    await postLot({ title: "Coins", description: "", platform: "WHATNOT", startingPrice: 12.5, reservePrice: 40 });
    const init = fetchStub.mock.calls[0][1]!;
    expect(init.method).toBe("POST");
    expect(init.headers).toEqual({ "Content-Type": "application/json" });
    expect(init.body).toBe('{"title":"Coins","description":"","platform":"WHATNOT","startingPrice":12.5,"reservePrice":40}');
  });
});
