import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Lot } from "../../domain";
import { listOrSamples } from "./fallback";
import { useLotList, useStats } from "./pageRequests";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";

const lot = (id: string) => ({ id, lotId: `AL-20260209-000${id}`, title: `Lot ${id}` }) as Lot;
const SAMPLE_LOTS = [lot("s1"), lot("s2")];

let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("useLotList", () => {
  it("holds a 2xx answer and clears loading", async () => {
    const fetchStub = stubFetch(json([lot("1")]));
    const { result } = renderHook(() => useLotList("ALL", "ALL"));
    expect(result.current.loading).toBe(true);
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.lots).toEqual([lot("1")]);
    expect(fetchStub).toHaveBeenCalledWith("/api/lots?");
  });

  it.each([
    ["an empty array", json([])],
    ["an HTML document", HTML_DOCUMENT],
    ["a 500", { status: 500, body: "" }],
    ["a network error", { networkError: new TypeError("Failed to fetch") }],
  ])("%s leaves the samples on show once loading ends", async (_name, answer) => {
    stubFetch(answer);
    const { result } = renderHook(() => useLotList("ALL", "ALL"));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(listOrSamples(result.current.lots, SAMPLE_LOTS)).toBe(SAMPLE_LOTS);
  });

  it("asks again after a filter change and keeps what it held when the answer is a 500", async () => {
    const fetchStub = stubFetch(json([lot("1")]), { status: 500, body: "" });
    const { result, rerender } = renderHook(({ status }) => useLotList(status, "ALL"), {
      initialProps: { status: "ALL" as "ALL" | "DRAFT" },
    });
    await waitFor(() => expect(result.current.lots).toEqual([lot("1")]));

    rerender({ status: "DRAFT" });
    await waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(2));
    expect(fetchStub.mock.calls[1][0]).toBe("/api/lots?status=DRAFT");
    // One macrotask later every step of the settled request has run.
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(result.current.lots).toEqual([lot("1")]);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("puts a created lot first, before the lots held so far", async () => {
    stubFetch(json([lot("1"), lot("2")]), json(lot("new"), 201));
    const { result } = renderHook(() => useLotList("ALL", "ALL"));
    await waitFor(() => expect(result.current.lots).toHaveLength(2));

    await act(() => result.current.createLot({ title: "New", description: "", platform: "OTHER", startingPrice: 0 }));
    expect(result.current.lots.map((l) => l.id)).toEqual(["new", "1", "2"]);
  });

  it("a created lot replaces the samples when nothing was held", async () => {
    stubFetch(json([]), json(lot("new"), 201));
    const { result } = renderHook(() => useLotList("ALL", "ALL"));
    await waitFor(() => expect(result.current.loading).toBe(false));

    await act(() => result.current.createLot({ title: "New", description: "", platform: "OTHER", startingPrice: 0 }));
    expect(listOrSamples(result.current.lots, SAMPLE_LOTS)).toEqual([lot("new")]);
  });

  it("a failed create logs its text and changes nothing", async () => {
    stubFetch(json([lot("1")]), HTML_DOCUMENT);
    const { result } = renderHook(() => useLotList("ALL", "ALL"));
    await waitFor(() => expect(result.current.lots).toHaveLength(1));

    await act(() => result.current.createLot({ title: "New", description: "", platform: "OTHER", startingPrice: 0 }));
    expect(result.current.lots).toEqual([lot("1")]);
    expect(consoleError).toHaveBeenCalledWith("Failed to create lot:", expect.any(SyntaxError));
  });
});

describe("useStats", () => {
  it("asks again whenever its refetch key changes, not on other renders", async () => {
    const fetchStub = stubFetch(json({ totalLots: 1 }), json({ totalLots: 2 }));
    const { result, rerender } = renderHook(({ period }) => useStats(period), { initialProps: { period: "30d" } });
    await waitFor(() => expect(result.current).toEqual({ totalLots: 1 }));

    rerender({ period: "30d" });
    rerender({ period: "7d" });
    await waitFor(() => expect(result.current).toEqual({ totalLots: 2 }));
    expect(fetchStub).toHaveBeenCalledTimes(2);
    expect(fetchStub.mock.calls.map((call) => call[0])).toEqual(["/api/stats", "/api/stats"]);
  });
});
