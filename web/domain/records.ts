import type { LotStatus } from "./lotStatus";
import type { Platform } from "./platform";

// Money is a plain number of US dollars; points in time are ISO 8601 strings.

export interface Lot {
  id: string;
  lotId: string;
  platform: Platform;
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

export interface Bid {
  id: string;
  /** The lot number (`Lot.lotId`), not the lot's record key. */
  lotId: string;
  bidderId: string;
  bidderName?: string;
  platform: Platform;
  amount: number;
  bidAt: string;
  isWinning: boolean;
  isAutoBid: boolean;
}

export interface AuctionStats {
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
  byPlatform: Partial<Record<Platform, number>> & Record<string, number>;
  recentLots: Lot[];
  recentBids: Bid[];
}
