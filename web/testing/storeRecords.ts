import type { StoreBid, StoreLot, StoreStats } from "../domain";

// Records as a store answers them, for the store-mode tests.

export const storeLot = (id: string, changes: Partial<StoreLot> = {}): StoreLot => ({
  id,
  lotId: `AL-20261215-000${id}`,
  platform: "HIBID",
  title: `Stored lot ${id}`,
  itemCount: 1,
  startingPrice: 10,
  bidCount: 0,
  status: "DRAFT",
  createdAt: "2026-12-15T10:00:00.000Z",
  updatedAt: "2026-12-15T10:00:00.000Z",
  ...changes,
});

export const storeBid = (id: string, changes: Partial<StoreBid> = {}): StoreBid => ({
  id,
  lotId: "AL-20261215-0001",
  bidderId: `bidder${id}`,
  platform: "HIBID",
  amount: 20,
  bidAt: "2026-12-15T11:00:00.000Z",
  isWinning: false,
  isAutoBid: false,
  ...changes,
});

export const EMPTY_STORE_STATS: StoreStats = {
  lotsCreatedToday: 0,
  bidsToday: 0,
  activeLots: 0,
  totalLots: 0,
  totalBids: 0,
  totalSold: 0,
  totalNoSale: 0,
  totalRevenue: 0,
  averageSalePrice: 0,
  byStatus: { DRAFT: 0, SCHEDULED: 0, LIVE: 0, ENDED: 0, SOLD: 0, NO_SALE: 0 },
  byPlatform: { WHATNOT: 0, EBAY: 0, HIBID: 0, PROXIBID: 0, PELLORA: 0, OTHER: 0 },
  recentLots: [],
  recentBids: [],
};
