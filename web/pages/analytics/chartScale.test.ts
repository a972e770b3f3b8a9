import { describe, expect, it } from "vitest";
import { PLATFORM_PERFORMANCE, WEEKLY_REVENUE } from "./sampleAnalytics";
import { scaleMaximum, shareOf, trendOf } from "./chartScale";

describe("scaleMaximum", () => {
  it.each([
    ["the largest value", [8500, 12300, 9800, 14680], 14680],
    ["1 when every value is 0", [0, 0, 0, 0], 1],
    ["1 when nothing is larger than 1", [0.5, 1, 0.25], 1],
    ["1 for no data", [], 1],
  ])("is %s", (_name, values, expected) => {
    expect(scaleMaximum(values)).toBe(expected);
  });

  it("with all-zero data every share is 0, never a division by zero", () => {
    const maximum = scaleMaximum([0, 0, 0]);
    expect([0, 0, 0].map((value) => shareOf(value, maximum))).toEqual([0, 0, 0]);
  });
});

describe("shares of the fixed figures", () => {
  it("the weekly bars stand at about 57.9, 83.8, 66.8 and 100 percent", () => {
    const values = WEEKLY_REVENUE.map((point) => point.value);
    const shares = values.map((value) => shareOf(value, scaleMaximum(values)));
    expect(shares.map((share) => Number(share.toFixed(1)))).toEqual([57.9, 83.8, 66.8, 100]);
  });

  it("the platform fills span 100, 69.19, 48.11, 22.70 and 4.76 percent", () => {
    const revenues = Object.values(PLATFORM_PERFORMANCE).map((figures) => figures.revenue);
    const shares = revenues.map((revenue) => shareOf(revenue, scaleMaximum(revenues)));
    expect(shares.map((share) => Number(share.toFixed(2)))).toEqual([100, 69.19, 48.11, 22.7, 4.76]);
  });

  it("the fixed figures agree: revenues and weeks both add up to 45,280, lots to 156", () => {
    const platforms = Object.values(PLATFORM_PERFORMANCE);
    expect(platforms.reduce((sum, figures) => sum + figures.revenue, 0)).toBe(45280);
    expect(WEEKLY_REVENUE.reduce((sum, point) => sum + point.value, 0)).toBe(45280);
    expect(platforms.reduce((sum, figures) => sum + figures.lots, 0)).toBe(156);
  });
});

describe("trendOf", () => {
  it.each([
    [12.5, { rising: true, text: "12.5%" }],
    [-1.2, { rising: false, text: "1.2%" }],
    [0, { rising: false, text: "0%" }],
    [8.3, { rising: true, text: "8.3%" }],
  ])("%d", (change, expected) => {
    expect(trendOf(change)).toEqual(expected);
  });
});
