import type { Listing, StoreBid, StoreLot, StoreStats } from "../../domain";
import { BID_GUARDS, LOT_GUARDS, STATS_GUARDS, arrayOf, isNumber, isText, optional, shaped } from "../shapes";

// A store's lots, bids and statistics: the shared checks and the members only a store sends.

const isListing = shaped<Listing>({
  platform: isText,
  lotNumber: optional(isText),
  category: optional(isText),
  condition: optional(isText),
  shippingProfile: optional(isText),
  listingId: optional(isText),
  exportedAt: optional(isText),
  exportHash: optional(isText),
});

export const isStoreLot = shaped<StoreLot>({
  ...LOT_GUARDS,
  listingType: optional(isText),
  buyNowPrice: optional(isNumber),
  quantity: optional(isNumber),
  listings: optional(arrayOf(isListing)),
});
export const isStoreLotList = arrayOf(isStoreLot);

export const isStoreBid = shaped<StoreBid>(BID_GUARDS);
export const isStoreBidList = arrayOf(isStoreBid);

export const isStoreStats = shaped<StoreStats>({ ...STATS_GUARDS, recentLots: isStoreLotList, recentBids: isStoreBidList });
