import { FIELD_LIMITS, checkAmount, checkLine, trimAscii, type FieldRefusals, type NumberLimit, type TextLimit } from "./fieldLimits";
import type { ListingText } from "./storeRecords";

// The limits of a store lot's listing fields, from the host's one table.

/** A listing's typed members; each is trimmed of blanks, and an empty one is unset. */
export const LISTING_LIMITS: Readonly<Record<ListingText, TextLimit>> = {
  lotNumber: FIELD_LIMITS.lotNumber,
  category: FIELD_LIMITS.category,
  condition: FIELD_LIMITS.condition,
  shippingProfile: FIELD_LIMITS.shippingProfile,
  listingId: FIELD_LIMITS.listingId,
};

export const BUY_NOW_PRICE_LIMIT: NumberLimit = FIELD_LIMITS.buyNowPrice;

export const QUANTITY_LIMIT: NumberLimit = FIELD_LIMITS.quantity;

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
