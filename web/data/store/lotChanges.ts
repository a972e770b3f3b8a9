import type { ListingPlatform, ListingText, ListingType, LotStatus, StorePlatform } from "../../domain";
import { orderedCreateLotKeys, type CreateLotRequest } from "../createLotRequest";

/**
 * A listing as a create or an edit sends it: the platform and the members
 * that are set (a create) or change (an edit, where null clears one).
 */
export type ListingChange = { platform: ListingPlatform } & Partial<Record<ListingText | "title" | "description", string | null>> & {
  /** The listing's item specifics, name to value; null clears them. */
  aspects?: Record<string, string> | null;
  /** Keeps the lot's reserve off this platform's file. */
  withoutReserve?: boolean;
};

/** One lot's listing changes in a change of several lots at once. */
export interface LotListingChanges {
  id: string | number;
  listings: ListingChange[];
}

/** The body of a store's create request: the shared form's and a store lot's own fields. */
export interface StoreCreateLotRequest extends Omit<CreateLotRequest, "platform"> {
  platform: StorePlatform;
  listingType?: ListingType;
  buyNowPrice?: number;
  quantity?: number;
  /** Only the platforms with something set, in LISTING_PLATFORMS order. */
  listings?: ListingChange[];
}

/**
 * The body of an edit (PATCH): only the fields that change. Null clears an
 * optional field; a draft given a date becomes scheduled on the backend.
 */
export interface LotChanges {
  title?: string;
  description?: string | null;
  platform?: StorePlatform;
  startingPrice?: number;
  reservePrice?: number | null;
  /** Local "YYYY-MM-DDTHH:MM", as the date-time field gives it. */
  scheduledAt?: string | null;
  itemCount?: number;
  listingType?: ListingType | null;
  buyNowPrice?: number | null;
  quantity?: number | null;
  /** Merged by platform on the backend: only the listings, and their members, that change. */
  listings?: ListingChange[];
}

/** The body of a status change; the sale's figures only go with SOLD. */
export interface StatusChangeRequest {
  status: LotStatus;
  /** Defaults on the backend to the lot's current bid. */
  winningBid?: number;
  winnerName?: string;
}

export interface NewBidRequest {
  bidderId: string;
  bidderName?: string;
  amount: number;
  isAutoBid?: boolean;
}

/** The create body's JSON text: the shared keys in their fixed order, then a store lot's own; absent keys left out. */
export function serializeStoreCreateLotRequest(request: StoreCreateLotRequest): string {
  const ordered: StoreCreateLotRequest = {
    ...orderedCreateLotKeys(request),
    listingType: request.listingType,
    buyNowPrice: request.buyNowPrice,
    quantity: request.quantity,
    listings: request.listings,
  };
  // JSON.stringify drops the keys whose value is undefined.
  return JSON.stringify(ordered);
}
