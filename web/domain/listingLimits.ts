import { checkAmount, checkLine, trimAscii, type FieldRefusals, type NumberLimit, type TextLimit } from "./fieldLimits";
import type { ListingText } from "./storeRecords";

// The limits of a store lot's listing fields, as the store checks them. They
// stay out of fieldLimits.json, which the host's own table is held against,
// until that table holds them too.

const atMost = (count: number): TextLimit => ({ required: false, maxLength: count, message: `must be at most ${count} characters long` });

/** A listing's typed members; each is trimmed of blanks, and an empty one is unset. */
export const LISTING_LIMITS: Readonly<Record<ListingText, TextLimit>> = {
  lotNumber: atMost(50),
  category: atMost(200),
  condition: atMost(100),
  shippingProfile: atMost(200),
  listingId: atMost(100),
};

export const BUY_NOW_PRICE_LIMIT: NumberLimit = {
  min: 0.01,
  max: 1_000_000_000,
  decimals: 2,
  message: "must be from 0.01 to 1,000,000,000.00 dollars",
};

export const QUANTITY_LIMIT: NumberLimit = { min: 1, max: 100_000, decimals: 0, message: "must be a whole number from 1 to 100,000" };

/** Why the store would refuse `text` for a listing member, or null when it would not. */
export function checkListingText(member: ListingText, text: string): string | null {
  return checkLine(LISTING_LIMITS[member], trimAscii(text));
}

/** The refusals of the buy-now price and the quantity, under their API names; blank ones pass (they are unset). */
export function checkSaleTerms({ buyNowPrice, quantity }: { buyNowPrice: string; quantity: string }): FieldRefusals {
  const refusals: FieldRefusals = {};
  const price = checkAmount(BUY_NOW_PRICE_LIMIT, buyNowPrice);
  if (price !== null) refusals.buyNowPrice = price;
  const units = checkAmount(QUANTITY_LIMIT, quantity);
  if (units !== null) refusals.quantity = units;
  return refusals;
}
