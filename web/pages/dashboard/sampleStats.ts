import type { AuctionStats } from "../../domain";

/** What the dashboard shows until (and unless) the backend answers. */
export const SAMPLE_STATS: AuctionStats = {
  lotsCreatedToday: 12,
  bidsToday: 47,
  activeLots: 8,
  totalLots: 156,
  totalBids: 892,
  totalSold: 98,
  totalNoSale: 14,
  totalRevenue: 45280.5,
  averageSalePrice: 462.05,
  byStatus: { DRAFT: 5, SCHEDULED: 12, LIVE: 8, ENDED: 3, SOLD: 98, NO_SALE: 14 },
  byPlatform: { WHATNOT: 45, HIBID: 38, PROXIBID: 22, PELLORA: 35, OTHER: 16 },
  recentLots: [],
  recentBids: [],
};
