import { describe, expect, it } from "vitest";
import type { AnalyticsPeriod, AnalyticsReport } from "../../domain";
import { analyticsModel, changeOf } from "./analyticsModel";

const period = (changes: Partial<AnalyticsPeriod>): AnalyticsPeriod => ({
  revenue: 0,
  lotsSold: 0,
  lotsEnded: 0,
  conversionRate: 0,
  bids: 0,
  bidsPerLot: 0,
  lotsCreated: 0,
  averageWinningBid: 0,
  averageDurationDays: 0,
  ...changes,
});

// TZ is Asia/Kolkata (UTC+5:30): a bucket starting at 20:00 UTC is labelled with the next local day.
const REPORT: AnalyticsReport = {
  days: 7,
  from: "2026-12-08T20:00:00.000Z",
  to: "2026-12-15T20:00:00.000Z",
  current: period({ revenue: 1500, lotsSold: 3, lotsEnded: 4, conversionRate: 75, bids: 9, bidsPerLot: 2.25, lotsCreated: 5, averageWinningBid: 500, averageDurationDays: 1.5 }),
  previous: period({ revenue: 1000, lotsSold: 3, lotsEnded: 3, conversionRate: 100, bids: 0, bidsPerLot: 0 }),
  trend: [
    { from: "2026-12-08T20:00:00.000Z", to: "2026-12-10T14:00:00.000Z", revenue: 0 },
    { from: "2026-12-10T14:00:00.000Z", to: "2026-12-12T08:00:00.000Z", revenue: 500 },
    { from: "2026-12-12T08:00:00.000Z", to: "2026-12-14T02:00:00.000Z", revenue: 0 },
    { from: "2026-12-14T02:00:00.000Z", to: "2026-12-15T20:00:00.000Z", revenue: 1000 },
  ],
  platforms: [
    { platform: "WHATNOT", lots: 2, revenue: 1000 },
    { platform: "HIBID", lots: 3, revenue: 500 },
    { platform: "PROXIBID", lots: 0, revenue: 0 },
    { platform: "PELLORA", lots: 0, revenue: 0 },
    { platform: "OTHER", lots: 0, revenue: 0 },
  ],
};

describe("changeOf", () => {
  it.each([
    [1500, 1000, 50],
    [3, 3, 0],
    [75, 100, -25],
    [2, 3, -33.3],
    [1, 3, -66.7],
    [10, 0, undefined],
    [0, 0, undefined],
    [0, 4, -100],
  ])("from %d to %d is %s", (current, previous, expected) => {
    expect(changeOf(current, previous)).toBe(expected);
  });

  it("never gives minus zero", () => {
    expect(Object.is(changeOf(1000.0001, 1000), 0)).toBe(true);
  });
});

describe("analyticsModel", () => {
  const model = analyticsModel(REPORT);

  it("shows the current figures, each with its change against the period before", () => {
    expect([model.revenue, model.lotsSold, model.conversionRate, model.bidsPerLot]).toEqual([
      { value: "$1,500.00", change: 50, changeLabel: "vs the previous 7 days" },
      { value: 3, change: 0, changeLabel: "vs the previous 7 days" },
      { value: "75%", change: -25, changeLabel: "vs the previous 7 days" },
      { value: "2.3", changeLabel: "none in the previous 7 days" },
    ]);
  });

  it("labels the four trend buckets with their local start dates", () => {
    expect(model.trend).toEqual([
      { label: "Dec 9", value: 0 },
      { label: "Dec 10", value: 500 },
      { label: "Dec 12", value: 0 },
      { label: "Dec 14", value: 1000 },
    ]);
    expect(model.trendCaption).toBe("Last 7 days");
  });

  it("keeps every platform in the store's order and fills the totals row", () => {
    expect(Object.entries(model.platforms)).toEqual([
      ["WHATNOT", { lots: 2, revenue: 1000 }],
      ["HIBID", { lots: 3, revenue: 500 }],
      ["PROXIBID", { lots: 0, revenue: 0 }],
      ["PELLORA", { lots: 0, revenue: 0 }],
      ["OTHER", { lots: 0, revenue: 0 }],
    ]);
    expect(model.totals).toEqual({ averageDuration: "1.5 days", averageWinningBid: "$500.00", lotsCreated: "5", bids: "9" });
  });
});
