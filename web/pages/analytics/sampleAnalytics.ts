import type { Platform } from "../../domain";
import type { PlatformFigures } from "./PlatformPerformanceBars";
import type { ChartPoint } from "./RevenueBarChart";

// The demo's figures are fixed; they agree with one another: the platform
// revenues and the weekly values both add up to the 45,280 total revenue,
// and the platform lot counts to the 156 lots created.

/** Lots and revenue (US dollars) per platform, in platform order. */
export const PLATFORM_PERFORMANCE: Readonly<Record<Platform, PlatformFigures>> = {
  WHATNOT: { lots: 45, revenue: 18500 },
  HIBID: { lots: 38, revenue: 12800 },
  PROXIBID: { lots: 22, revenue: 8900 },
  PELLORA: { lots: 35, revenue: 4200 },
  OTHER: { lots: 16, revenue: 880 },
};

export const WEEKLY_REVENUE: readonly ChartPoint[] = [
  { label: "Week 1", value: 8500 },
  { label: "Week 2", value: 12300 },
  { label: "Week 3", value: 9800 },
  { label: "Week 4", value: 14680 },
];

export const TOTAL_REVENUE = 45280;
export const LOTS_SOLD = 98;
export const AVG_BIDS_PER_LOT = 5.7;
export const AVG_WINNING_BID = 462;
