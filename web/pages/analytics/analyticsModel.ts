import { formatCurrency, type AnalyticsReport, type Platform } from "../../domain";
import type { PlatformFigures } from "./PlatformPerformanceBars";
import type { ChartPoint } from "./RevenueBarChart";
import { AVG_BIDS_PER_LOT, AVG_WINNING_BID, LOTS_SOLD, PLATFORM_PERFORMANCE, TOTAL_REVENUE, WEEKLY_REVENUE } from "./sampleAnalytics";

/** One headline figure and its change against the previous period, if there is one to show. */
export interface MetricFigure {
  value: string | number;
  change?: number;
  changeLabel?: string;
}

/** Everything the analytics page shows, ready to render. */
export interface AnalyticsModel {
  revenue: MetricFigure;
  lotsSold: MetricFigure;
  conversionRate: MetricFigure;
  bidsPerLot: MetricFigure;
  trendCaption: string;
  trend: readonly ChartPoint[];
  platforms: Readonly<Partial<Record<Platform, PlatformFigures>>>;
  totals: { averageDuration: string; averageWinningBid: string; lotsCreated: string; bids: string };
}

const DEMO_CHANGE_LABEL = "vs last period";

/** The demo's fixed figures; they agree with one another. */
export const DEMO_ANALYTICS: AnalyticsModel = {
  revenue: { value: formatCurrency(TOTAL_REVENUE), change: 12.5, changeLabel: DEMO_CHANGE_LABEL },
  lotsSold: { value: LOTS_SOLD, change: 8.3, changeLabel: DEMO_CHANGE_LABEL },
  conversionRate: { value: "87%", change: 2.1, changeLabel: DEMO_CHANGE_LABEL },
  bidsPerLot: { value: AVG_BIDS_PER_LOT.toFixed(1), change: -1.2, changeLabel: DEMO_CHANGE_LABEL },
  trendCaption: "Last 4 weeks",
  trend: WEEKLY_REVENUE,
  platforms: PLATFORM_PERFORMANCE,
  totals: { averageDuration: "2.3 days", averageWinningBid: formatCurrency(AVG_WINNING_BID), lotsCreated: "156", bids: "892" },
};

/**
 * The change from `previous` to `current` in percent, one decimal; none when
 * the previous period had nothing to compare with.
 */
export function changeOf(current: number, previous: number): number | undefined {
  if (previous === 0) return undefined;
  const change = Math.round(((current - previous) / previous) * 1000) / 10;
  return change === 0 ? 0 : change; // never -0
}

/** A bucket's start as its label, e.g. "Dec 8" (local date). */
export function bucketLabel(from: string): string {
  return new Date(from).toLocaleDateString("en-US", { month: "short", day: "numeric" });
}

const days = (count: number) => `${count} ${count === 1 ? "day" : "days"}`;

/** The store's report for a period as the page shows it. */
export function analyticsModel(report: AnalyticsReport): AnalyticsModel {
  const { current, previous } = report;
  const metric = (value: string | number, now: number, before: number): MetricFigure => {
    const change = changeOf(now, before);
    return change === undefined
      ? { value, changeLabel: `none in the previous ${days(report.days)}` }
      : { value, change, changeLabel: `vs the previous ${days(report.days)}` };
  };
  return {
    revenue: metric(formatCurrency(current.revenue), current.revenue, previous.revenue),
    lotsSold: metric(current.lotsSold, current.lotsSold, previous.lotsSold),
    conversionRate: metric(`${current.conversionRate}%`, current.conversionRate, previous.conversionRate),
    bidsPerLot: metric(current.bidsPerLot.toFixed(1), current.bidsPerLot, previous.bidsPerLot),
    trendCaption: `Last ${days(report.days)}`,
    trend: report.trend.map((bucket) => ({ label: bucketLabel(bucket.from), value: bucket.revenue })),
    platforms: Object.fromEntries(report.platforms.map(({ platform, lots, revenue }) => [platform, { lots, revenue }])),
    totals: {
      averageDuration: days(current.averageDurationDays),
      averageWinningBid: formatCurrency(current.averageWinningBid),
      lotsCreated: String(current.lotsCreated),
      bids: String(current.bids),
    },
  };
}
