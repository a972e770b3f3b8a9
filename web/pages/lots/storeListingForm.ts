import {
  LISTING_PLATFORMS,
  STORE_PLATFORM_LABELS,
  checkListingText,
  checkLotFields,
  checkSaleTerms,
  trimAscii,
  type FieldRefusals,
  type Listing,
  type ListingPlatform,
  type ListingText,
  type ListingType,
  type StoreLot,
  type StorePlatform,
} from "../../domain";
import { choiceRefusal, platformField, type ListingChange, type LotChanges, type PlatformInfo, type StoreCreateLotRequest } from "../../data/store";
import { readDecimal } from "./createLotForm";
import type { LotFormFields } from "./lotForm";
import { buildStoreCreateRequest, fieldsFromLot, lotChanges, readWhole } from "./storeLotForm";

// A store lot's terms of sale and its listings, as the store's lot form
// fills them in and reads them: from a stored lot, and into a create request
// or an edit that holds only what changed.

/** The members each platform's block offers; only Whatnot takes a shipping profile per lot. */
export const LISTING_MEMBERS: Readonly<Record<ListingPlatform, readonly ListingText[]>> = {
  WHATNOT: ["lotNumber", "category", "condition", "shippingProfile", "listingId"],
  EBAY: ["lotNumber", "category", "condition", "listingId"],
  HIBID: ["lotNumber", "category", "condition", "listingId"],
  PROXIBID: ["lotNumber", "category", "condition", "listingId"],
};

export type ListingTexts = Readonly<Record<ListingText, string>>;

/** The store's lot form: the shared fields, then the terms of sale and one block of texts per listing platform. */
export interface StoreLotFormFields extends LotFormFields<StorePlatform> {
  /** Empty while unset. */
  listingType: ListingType | "";
  buyNowPrice: string;
  quantity: string;
  listings: Readonly<Record<ListingPlatform, ListingTexts>>;
}

const NO_TEXTS: ListingTexts = { lotNumber: "", category: "", condition: "", shippingProfile: "", listingId: "" };

const byPlatform = <T,>(make: (platform: ListingPlatform) => T): Record<ListingPlatform, T> =>
  Object.fromEntries(LISTING_PLATFORMS.map((platform) => [platform, make(platform)])) as Record<ListingPlatform, T>;

export const EMPTY_STORE_LOT_FORM_FIELDS: StoreLotFormFields = {
  title: "",
  description: "",
  platform: "WHATNOT",
  startingPrice: "",
  reservePrice: "",
  scheduledAt: "",
  itemCount: "",
  listingType: "",
  buyNowPrice: "",
  quantity: "",
  listings: byPlatform(() => NO_TEXTS),
};

/** The key of a listing member's field: its control's id and where its refusal is shown. */
export const listingFieldKey = (platform: ListingPlatform, member: ListingText) => `listings.${platform}.${member}`;

export function listingOf(lot: StoreLot, platform: ListingPlatform): Listing | undefined {
  return lot.listings?.find((listing) => listing.platform === platform);
}

const numberText = (value: number | undefined) => (value == null ? "" : String(value));

/** The form filled in from a stored lot, for editing it. */
export function storeFieldsFromLot(lot: StoreLot): StoreLotFormFields {
  return {
    ...fieldsFromLot(lot),
    listingType: lot.listingType ?? "",
    buyNowPrice: numberText(lot.buyNowPrice),
    quantity: numberText(lot.quantity),
    listings: byPlatform((platform) => {
      const listing = listingOf(lot, platform);
      return { ...NO_TEXTS, ...Object.fromEntries(LISTING_MEMBERS[platform].map((member) => [member, listing?.[member] ?? ""])) };
    }),
  };
}

const isBlank = (text: string) => text.trim() === "";

/** The create request: the shared fields, then only what is filled in of the rest; members go trimmed. */
export function buildStoreLotRequest(fields: StoreLotFormFields): StoreCreateLotRequest {
  const request = buildStoreCreateRequest(fields);
  if (fields.listingType !== "") request.listingType = fields.listingType;
  const buyNowPrice = isBlank(fields.buyNowPrice) ? undefined : readDecimal(fields.buyNowPrice);
  if (buyNowPrice !== undefined) request.buyNowPrice = buyNowPrice;
  const quantity = readWhole(fields.quantity);
  if (quantity !== undefined) request.quantity = quantity;
  const listings: ListingChange[] = [];
  for (const platform of LISTING_PLATFORMS) {
    const entry: ListingChange = { platform };
    for (const member of LISTING_MEMBERS[platform]) {
      const text = trimAscii(fields.listings[platform][member]);
      if (text !== "") entry[member] = text;
    }
    if (Object.keys(entry).length > 1) listings.push(entry);
  }
  if (listings.length > 0) request.listings = listings;
  return request;
}

/**
 * The edit of `lot` the form holds: the shared fields' changes, then the
 * terms and listing members whose value differs. An emptied field is
 * cleared with null; a listing goes only with the members that change.
 */
export function storeLotChanges(lot: StoreLot, fields: StoreLotFormFields): LotChanges {
  const changes = lotChanges(lot, fields);
  const listingType = fields.listingType === "" ? null : fields.listingType;
  if (listingType !== (lot.listingType ?? null)) changes.listingType = listingType;
  // Text the field cannot read leaves the stored value alone; the check has refused it already.
  const buyNowPrice = isBlank(fields.buyNowPrice) ? null : readDecimal(fields.buyNowPrice);
  if (buyNowPrice !== undefined && buyNowPrice !== (lot.buyNowPrice ?? null)) changes.buyNowPrice = buyNowPrice;
  const quantity = isBlank(fields.quantity) ? null : readWhole(fields.quantity);
  if (quantity !== undefined && quantity !== (lot.quantity ?? null)) changes.quantity = quantity;

  const listings: ListingChange[] = [];
  for (const platform of LISTING_PLATFORMS) {
    const stored = listingOf(lot, platform);
    const entry: ListingChange = { platform };
    for (const member of LISTING_MEMBERS[platform]) {
      const text = trimAscii(fields.listings[platform][member]);
      if (text !== (stored?.[member] ?? "")) entry[member] = text === "" ? null : text;
    }
    if (Object.keys(entry).length > 1) listings.push(entry);
  }
  if (listings.length > 0) changes.listings = listings;
  return changes;
}

/**
 * The store form's refusals before anything is sent, by field key. Given
 * `before`, only what differs from it is checked, as the edit sends no other.
 * With the platforms' catalog, a member that takes only the platform's own
 * values (Whatnot's categories, eBay's condition ids) is held to them.
 */
export function checkStoreLotFields(fields: StoreLotFormFields, before?: StoreLotFormFields, catalog: readonly PlatformInfo[] | null = null): FieldRefusals {
  const changed = (now: string, was: string | undefined) => before === undefined || now !== was;
  const refusals = checkLotFields(fields, before);
  Object.assign(
    refusals,
    checkSaleTerms({
      buyNowPrice: changed(fields.buyNowPrice, before?.buyNowPrice) ? fields.buyNowPrice : "",
      quantity: changed(fields.quantity, before?.quantity) ? fields.quantity : "",
    }),
  );
  for (const platform of LISTING_PLATFORMS) {
    for (const member of LISTING_MEMBERS[platform]) {
      const text = fields.listings[platform][member];
      const message = changed(text, before?.listings[platform][member])
        ? (checkListingText(member, text) ?? choiceRefusal(platformField(catalog, platform, member), STORE_PLATFORM_LABELS[platform], text))
        : null;
      if (message !== null) refusals[listingFieldKey(platform, member)] = message;
    }
  }
  return refusals;
}

const LISTING_FIELD = /^listings\[(\d+)\]\.(\w+)$/;

/**
 * The store's refusals by the form's field keys. The store names a listing
 * member by its place in the body sent ("listings[1].category"), so `sent`
 * (that body's listings) says which platform it was; other fields keep their names.
 */
export function placeRefusals(byField: Readonly<Record<string, string>>, sent: readonly ListingChange[] | undefined): Record<string, string> {
  const placed: Record<string, string> = {};
  for (const [field, message] of Object.entries(byField)) {
    const match = LISTING_FIELD.exec(field);
    const platform = match ? sent?.[Number(match[1])]?.platform : undefined;
    const key = match && platform ? listingFieldKey(platform, match[2] as ListingText) : field;
    placed[key] = placed[key] ? `${placed[key]} ${message}` : message;
  }
  return placed;
}
