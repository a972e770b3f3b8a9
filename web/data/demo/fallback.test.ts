import { describe, expect, it } from "vitest";
import type { AuctionStats } from "../../domain";
import { listOrSamples, statsOrSamples } from "./fallback";

const SAMPLES = ["sample-1", "sample-2"];

describe("listOrSamples", () => {
  it.each([
    ["an empty held list shows the samples", [], SAMPLES],
    ["a non-empty held list replaces the samples entirely", ["held"], ["held"]],
    ["nothing held shows the samples", null, SAMPLES],
    ["a held value that is no list shows the samples", { id: "x" } as unknown as string[], SAMPLES],
  ])("%s", (_name, held, expected) => {
    expect(listOrSamples(held, SAMPLES)).toEqual(expected);
  });
});

describe("statsOrSamples", () => {
  const samples = { totalLots: 4 } as AuctionStats;
  const held = { totalLots: 9 } as AuctionStats;

  it("shows the held statistics when there are any", () => {
    expect(statsOrSamples(held, samples)).toBe(held);
  });

  it("shows the samples when nothing is held", () => {
    expect(statsOrSamples(null, samples)).toBe(samples);
  });
});
