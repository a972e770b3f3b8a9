import { describe, expect, it } from "vitest";
import { PLATFORM_ORDER, STATUS_ORDER } from "../../domain";
import { breakdownEntries } from "./breakdown";
import { SAMPLE_STATS } from "./sampleStats";

const percents = (counts: Record<string, number>, order: readonly string[]) =>
  Object.fromEntries(breakdownEntries(counts, order).map(({ key, percent }) => [key, percent]));

describe("breakdownEntries", () => {
  it("gives the sample statuses their shares of 140, in display order", () => {
    const entries = breakdownEntries(SAMPLE_STATS.byStatus, STATUS_ORDER);
    expect(entries.map((entry) => entry.key)).toEqual([...STATUS_ORDER]);
    expect(entries.map((entry) => entry.count)).toEqual([5, 12, 8, 3, 98, 14]);
    const expected = [3.5714, 8.5714, 5.7143, 2.1429, 70, 10];
    entries.forEach((entry, i) => expect(entry.percent).toBeCloseTo(expected[i], 4));
  });

  it("gives the sample platforms their shares of 156", () => {
    const expected = [28.8462, 24.359, 14.1026, 22.4359, 10.2564];
    breakdownEntries(SAMPLE_STATS.byPlatform, PLATFORM_ORDER).forEach((entry, i) =>
      expect(entry.percent).toBeCloseTo(expected[i], 4),
    );
  });

  it("counts a key outside the list towards the total but shows no entry for it", () => {
    const entries = breakdownEntries({ SOLD: 10, ACTIVE: 10 }, STATUS_ORDER);
    expect(entries.map((entry) => entry.key)).toEqual([...STATUS_ORDER]);
    expect(entries.find((entry) => entry.key === "SOLD")).toEqual({ key: "SOLD", count: 10, percent: 50 });
  });

  it.each([
    ["an all-zero map leaves every bar empty", { DRAFT: 0, SOLD: 0 }, { SOLD: 0, DRAFT: 0 }],
    ["an empty map leaves every bar empty", {}, { SOLD: 0, DRAFT: 0 }],
    ["a single key takes the whole bar", { LIVE: 7 }, { LIVE: 100, SOLD: 0 }],
  ])("%s", (_case, counts, expected) => {
    expect(percents(counts, STATUS_ORDER)).toMatchObject(expected);
  });

  it("reads a missing key as a count of 0", () => {
    expect(breakdownEntries({ SOLD: 3 }, STATUS_ORDER).find((entry) => entry.key === "DRAFT")).toEqual({
      key: "DRAFT",
      count: 0,
      percent: 0,
    });
  });
});
