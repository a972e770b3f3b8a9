import { describe, expect, it } from "vitest";
import type { Bid } from "../../domain";
import { bidderDisplayName, filterBids, summarizeBids, type BidFilter } from "./bidFilter";
import { buildSampleBids } from "./sampleBids";

const SAMPLES = buildSampleBids(Date.UTC(2026, 1, 9, 12));
const ids = (bids: readonly Bid[]) => bids.map((bid) => bid.id);

describe("filterBids", () => {
  it.each<[string, BidFilter, string[]]>([
    ["no search and all platforms keep every bid", { search: "", platform: "ALL" }, ["1", "2", "3", "4", "5"]],
    ["'buyer' matches ids and the name BulkBuyer Inc", { search: "buyer", platform: "ALL" }, ["1", "2", "5"]],
    ["'RESELLER' matches a name and an id, ignoring case", { search: "RESELLER", platform: "ALL" }, ["1", "4"]],
    ["'0015' matches the lot number", { search: "0015", platform: "ALL" }, ["3", "4"]],
    ["the search text is not trimmed", { search: " buyer", platform: "ALL" }, []],
    ["Pellora keeps its two bids", { search: "", platform: "PELLORA" }, ["3", "4"]],
    ["Proxibid has none", { search: "", platform: "PROXIBID" }, []],
    ["search and platform must both hold", { search: "buyer", platform: "WHATNOT" }, ["1", "2"]],
    ["nothing matches a text found nowhere", { search: "zzz", platform: "ALL" }, []],
  ])("%s", (_name, filter, expected) => {
    expect(ids(filterBids(SAMPLES, filter))).toEqual(expected);
  });

  it("keeps the source order", () => {
    const reversed = [...SAMPLES].reverse();
    expect(ids(filterBids(reversed, { search: "buyer", platform: "ALL" }))).toEqual(["5", "2", "1"]);
  });

  it("searches the id of a bid without a name, and does not match the absent name", () => {
    const nameless: Bid = { ...SAMPLES[0], id: "9", bidderName: undefined, bidderId: "anon42" };
    expect(ids(filterBids([nameless], { search: "anon", platform: "ALL" }))).toEqual(["9"]);
    expect(ids(filterBids([nameless], { search: "undefined", platform: "ALL" }))).toEqual([]);
  });
});

describe("bidderDisplayName", () => {
  it.each([
    ["a name is shown", "TechReseller Pro", "TechReseller Pro"],
    ["an absent name shows the id", undefined, "buyer123"],
    ["an empty name shows the id", "", "buyer123"],
  ])("%s", (_name, bidderName, expected) => {
    expect(bidderDisplayName({ ...SAMPLES[0], bidderName })).toBe(expected);
  });
});

describe("summarizeBids", () => {
  it("counts the sample bids: 5 in all, 3 winning, 2 automatic, highest 1200", () => {
    expect(summarizeBids(SAMPLES)).toEqual({ total: 5, winning: 3, auto: 2, highest: 1200 });
  });

  it("a single fetched bid is all there is to count", () => {
    expect(summarizeBids([{ ...SAMPLES[1], amount: 75.5 }])).toEqual({ total: 1, winning: 0, auto: 1, highest: 75.5 });
  });

  it("the highest bid is never below 0", () => {
    expect(summarizeBids([]).highest).toBe(0);
    expect(summarizeBids([{ ...SAMPLES[0], amount: -5 }]).highest).toBe(0);
  });
});
