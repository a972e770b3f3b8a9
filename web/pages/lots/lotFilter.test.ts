import { describe, expect, it } from "vitest";
import { ALL, type FilterChoice, type LotStatus, type Platform } from "../../domain";
import { filterLots } from "./lotFilter";
import { buildSampleLots } from "./sampleLots";

const SAMPLES = buildSampleLots(new Date("2026-02-09T10:00:00.000Z"));

const shownIds = (search: string, status: FilterChoice<LotStatus> = ALL, platform: FilterChoice<Platform> = ALL) =>
  filterLots(SAMPLES, { search, status, platform }).map((lot) => lot.id);

describe("filterLots", () => {
  it.each([
    ["", ["1", "2", "3", "4"]],
    ["laptop", ["4"]],
    ["0015", ["3"]],
    ["GAMING", ["3"]],
    ["AL-2026", ["1", "2", "3", "4"]],
    ["al-20260209", ["1", "2"]],
    ["tablets", []], // only in a description, which is not searched
    [" gaming", []], // not trimmed: the title begins with "Gaming"
    ["Lot ", []],
    ["Apple Products", ["2"]],
  ])("search %j shows %j", (search, expected) => {
    expect(shownIds(search)).toEqual(expected);
  });

  it.each([
    ["LIVE", ALL, ["1"]],
    ["SOLD", ALL, ["3"]],
    [ALL, "PELLORA", ["3"]],
    [ALL, "OTHER", []],
    ["LIVE", "PROXIBID", []],
    ["DRAFT", "PROXIBID", ["4"]],
  ] as const)("status %s and platform %s show %j", (status, platform, expected) => {
    expect(shownIds("", status, platform)).toEqual(expected);
  });

  it("applies search and filters together", () => {
    expect(shownIds("lot", "SCHEDULED")).toEqual(["2"]);
    expect(shownIds("lot", "SOLD")).toEqual([]);
  });

  it("keeps the order it is given", () => {
    const reversed = [...SAMPLES].reverse();
    expect(filterLots(reversed, { search: "", status: ALL, platform: ALL }).map((lot) => lot.id)).toEqual([
      "4",
      "3",
      "2",
      "1",
    ]);
  });
});
