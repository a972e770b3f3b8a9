import type { LotStatus, Platform } from "../../domain";

/**
 * The body of an edit (PATCH): only the fields that change. Null clears an
 * optional field; a draft given a date becomes scheduled on the backend.
 */
export interface LotChanges {
  title?: string;
  description?: string | null;
  platform?: Platform;
  startingPrice?: number;
  reservePrice?: number | null;
  /** Local "YYYY-MM-DDTHH:MM", as the date-time field gives it. */
  scheduledAt?: string | null;
  itemCount?: number;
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
