import type { StoreBid, StoreLot } from "../../domain";
import type { NewBidRequest, StatusChangeRequest } from "../../data/store";
import { readDecimal } from "./createLotForm";

/** The bid form's fields, as typed. */
export interface BidFields {
  bidderId: string;
  bidderName: string;
  amount: string;
  isAutoBid: boolean;
}

export const EMPTY_BID_FIELDS: BidFields = { bidderId: "", bidderName: "", amount: "", isAutoBid: false };

/** The bid to record; a blank name is left out, an unreadable amount goes as 0 for the backend to refuse. */
export function buildBidRequest(fields: BidFields): NewBidRequest {
  const request: NewBidRequest = { bidderId: fields.bidderId.trim(), amount: readDecimal(fields.amount) ?? 0 };
  const name = fields.bidderName.trim();
  if (name !== "") request.bidderName = name;
  request.isAutoBid = fields.isAutoBid;
  return request;
}

/** The sale form's fields, as typed. */
export interface SaleFields {
  winningBid: string;
  winnerName: string;
}

/** The sale as the form first offers it: the current bid, and the name of the bidder who holds it. */
export function initialSaleFields(lot: StoreLot, winning: StoreBid | undefined): SaleFields {
  return {
    winningBid: lot.currentBid ? String(lot.currentBid) : "",
    winnerName: winning ? winning.bidderName || winning.bidderId : "",
  };
}

/** The status change that records the sale; an empty winning bid lets the backend take the current bid. */
export function buildSaleRequest(fields: SaleFields): StatusChangeRequest {
  const request: StatusChangeRequest = { status: "SOLD" };
  const winningBid = fields.winningBid.trim() === "" ? undefined : readDecimal(fields.winningBid);
  if (winningBid !== undefined) request.winningBid = winningBid;
  const winnerName = fields.winnerName.trim();
  if (winnerName !== "") request.winnerName = winnerName;
  return request;
}
