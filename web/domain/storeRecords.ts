import type { LotStatus } from "./lotStatus";
import type { AuctionStats, Bid, Lot } from "./records";
import type { ListingPlatform, StorePlatform } from "./storePlatform";

// Records only a store answers with: its lots with their listings, the
// analytics of a period, the review of an imported file and a lot's photos.

export type ListingType = "AUCTION" | "BUY_NOW";

/** What a lot is on one platform; every member is absent until it is set. */
export interface Listing {
  platform: ListingPlatform;
  lotNumber?: string;
  category?: string;
  condition?: string;
  shippingProfile?: string;
  listingId?: string;
  /** When it last went into a listing file for the platform; set by the export only. */
  exportedAt?: string;
  exportHash?: string;
}

/** The listing members a person types; the others are the export's. */
export type ListingText = "lotNumber" | "category" | "condition" | "shippingProfile" | "listingId";

export interface StoreLot extends Lot<StorePlatform> {
  listingType?: ListingType;
  /** The price of one unit, in US dollars. */
  buyNowPrice?: number;
  /** Units sold separately; a lot sold as one has 1. */
  quantity?: number;
  /** One per listing platform the lot has one for, in LISTING_PLATFORMS order. */
  listings?: Listing[];
}

export type StoreBid = Bid<StorePlatform>;
export type StoreStats = AuctionStats<StorePlatform>;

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
  platform: StorePlatform;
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
  /** Every platform, in STORE_PLATFORM_ORDER. */
  platforms: PlatformAnalytics[];
}

/** One row of an imported file and the lot it becomes. */
export interface ImportedLot {
  /** The file's record number, the header being row 1. */
  row: number;
  title: string;
  platform: StorePlatform;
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
