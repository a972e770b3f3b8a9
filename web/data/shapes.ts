import type { AuctionStats, Bid, Lot } from "../domain";

// Run-time checks of what a 2xx answer holds before a page renders it. They
// check what the pages read: a field the page shows must be absent or of its
// type, so an odd answer is refused instead of breaking the render.

export type Guard<T> = (value: unknown) => value is T;

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export const isText: Guard<string> = (value): value is string => typeof value === "string";
export const isNumber: Guard<number> = (value): value is number => typeof value === "number" && Number.isFinite(value);
export const isFlag: Guard<boolean> = (value): value is boolean => typeof value === "boolean";

/** Absent, null, or passing `guard`. */
export const optional =
  <T>(guard: Guard<T>): Guard<T | undefined | null> =>
  (value): value is T | undefined | null =>
    value === undefined || value === null || guard(value);

export const arrayOf =
  <T>(guard: Guard<T>): Guard<T[]> =>
  (value): value is T[] =>
    Array.isArray(value) && value.every(guard);

/** An object whose every named field passes its guard; other fields are let through. */
export const shaped =
  <T>(fields: Readonly<Record<string, Guard<unknown>>>): Guard<T> =>
  (value): value is T =>
    isRecord(value) && Object.entries(fields).every(([name, guard]) => guard(value[name]));

export const isKey: Guard<string | number> = (value): value is string | number => isText(value) || isNumber(value);
const isCountMap: Guard<Record<string, number>> = (value): value is Record<string, number> =>
  isRecord(value) && Object.values(value).every(isNumber);

/** What the pages read of a lot, in either mode; a store's lot adds its own members. */
export const LOT_GUARDS = {
  id: isKey,
  lotId: isText,
  title: isText,
  platform: optional(isText),
  status: optional(isText),
  description: optional(isText),
  itemCount: optional(isNumber),
  startingPrice: optional(isNumber),
  reservePrice: optional(isNumber),
  currentBid: optional(isNumber),
  bidCount: optional(isNumber),
  scheduledAt: optional(isText),
  createdAt: optional(isText),
  updatedAt: optional(isText),
  winningBid: optional(isNumber),
  winnerName: optional(isText),
  photoCount: optional(isNumber),
  coverPhotoId: optional(isKey),
} as const;

export const isLot: Guard<Lot> = shaped<Lot>(LOT_GUARDS);

export const BID_GUARDS = {
  id: isKey,
  lotId: isText,
  bidderId: isText,
  bidderName: optional(isText),
  platform: optional(isText),
  amount: optional(isNumber),
  bidAt: optional(isText),
  isWinning: optional(isFlag),
  isAutoBid: optional(isFlag),
} as const;

export const isBid: Guard<Bid> = shaped<Bid>(BID_GUARDS);

export const isLotList = arrayOf(isLot);
export const isBidList = arrayOf(isBid);

/** The statistics' figures; their recent lots and bids are checked by each mode's own guards. */
export const STATS_GUARDS = {
  lotsCreatedToday: isNumber,
  bidsToday: isNumber,
  activeLots: isNumber,
  totalLots: isNumber,
  totalBids: isNumber,
  totalSold: isNumber,
  totalNoSale: isNumber,
  totalRevenue: isNumber,
  averageSalePrice: isNumber,
  byStatus: isCountMap,
  byPlatform: isCountMap,
} as const;

export const isAuctionStats: Guard<AuctionStats> = shaped<AuctionStats>({ ...STATS_GUARDS, recentLots: isLotList, recentBids: isBidList });

/** Thrown into the log when a 2xx answer is JSON of another shape than the page needs. */
export class WrongShapeError extends Error {
  constructor(url: string) {
    super(`The answer from ${url} has the wrong shape`);
    this.name = "WrongShapeError";
  }
}
