import type { LotStatus } from "./lotStatus";
import type { Platform } from "./platform";

// Records only a store answers with: the analytics of a period, the
// review of an imported file and a lot's photos.

/** The figures of one period [from, to). Money in US dollars. */
export interface AnalyticsPeriod {
  revenue: number;
  lotsSold: number;
  lotsEnded: number;
  /** Percent, one decimal. */
  conversionRate: number;
  bids: number;
  bidsPerLot: number;
  lotsCreated: number;
  averageWinningBid: number;
  averageDurationDays: number;
}

export interface RevenueBucket {
  from: string;
  to: string;
  revenue: number;
}

export interface PlatformAnalytics {
  platform: Platform;
  lots: number;
  revenue: number;
}

export interface AnalyticsReport {
  days: number;
  from: string;
  to: string;
  current: AnalyticsPeriod;
  /** The period of equal length just before the current one. */
  previous: AnalyticsPeriod;
  /** Four equal buckets of the current period, oldest first. */
  trend: RevenueBucket[];
  /** Every platform, in platform order. */
  platforms: PlatformAnalytics[];
}

/** One row of an imported file and the lot it becomes. */
export interface ImportedLot {
  /** The file's record number, the header being row 1. */
  row: number;
  title: string;
  platform: Platform;
  startingPrice: number;
  status: LotStatus;
  /** The lot number the file carried; never kept. */
  fileLotId: string | null;
  /** The new lot number; null in a dry run. */
  lotId: string | null;
}

export interface ImportReport {
  dryRun: boolean;
  created: number;
  lots: ImportedLot[];
  errors: { row?: number; column?: string; field?: string; message: string }[];
  note: string;
}

/** One photo of a lot; the server keeps a display copy and a thumbnail of it. */
export interface LotPhoto {
  id: string;
  /** 1-based; the photo at 1 is the lot's cover. */
  position: number;
  width: number;
  height: number;
  bytes: number;
}
