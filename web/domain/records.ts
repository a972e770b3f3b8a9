import type { LotStatus } from "./lotStatus";
import type { Platform } from "./platform";

// Money is a plain number of US dollars; points in time are ISO 8601 strings.

/** `P` is the platforms the mode knows: the demo's five, or a store's (StorePlatform). */
export interface Lot<P extends string = Platform> {
  id: string;
  lotId: string;
  platform: P;
  title: string;
  description?: string;
  itemCount: number;
  startingPrice: number;
  reservePrice?: number;
  currentBid?: number;
  bidCount: number;
  status: LotStatus;
  scheduledAt?: string;
  createdAt: string;
  updatedAt: string;
  winningBid?: number;
  winnerName?: string;
  /** How many photos the lot has; a store always says, the demo never does. */
  photoCount?: number;
  /** The first photo's id, present only while the lot has photos. */
  coverPhotoId?: string;
}

export interface Bid<P extends string = Platform> {
  id: string;
  /** The lot number (`Lot.lotId`), not the lot's record key. */
  lotId: string;
  bidderId: string;
  bidderName?: string;
  platform: P;
  amount: number;
  bidAt: string;
  isWinning: boolean;
  isAutoBid: boolean;
}

export interface AuctionStats<P extends string = Platform> {
  lotsCreatedToday: number;
  bidsToday: number;
  activeLots: number;
  totalLots: number;
  totalBids: number;
  totalSold: number;
  totalNoSale: number;
  totalRevenue: number;
  averageSalePrice: number;
  /** Missing keys read as 0; keys outside LotStatus still count towards the total. */
  byStatus: Partial<Record<LotStatus, number>> & Record<string, number>;
  byPlatform: Partial<Record<P, number>> & Record<string, number>;
  recentLots: Lot<P>[];
  recentBids: Bid<P>[];
}
