import { describe, expect, it } from "vitest";
import type { ListingPlatform, StoreLot } from "../../domain";
import { storeLot } from "../../testing/storeRecords";
import {
  EMPTY_STORE_LOT_FORM_FIELDS,
  buildStoreLotRequest,
  checkStoreLotFields,
  placeRefusals,
  storeFieldsFromLot,
  storeLotChanges,
  type ListingTexts,
  type StoreLotFormFields,
} from "./storeListingForm";

// A lot with terms and two listings, one of them exported.
const LOT: StoreLot = storeLot("1", {
  platform: "EBAY",
  listingType: "AUCTION",
  buyNowPrice: 30,
  quantity: 4,
  listings: [
    { platform: "WHATNOT", lotNumber: "W-7", category: "Coins > Silver", shippingProfile: "1-3 oz", exportedAt: "2026-12-16T10:00:00.000Z", exportHash: "ab" },
    { platform: "EBAY", category: "11116", condition: "3000" },
  ],
});

/** The lot's form with some members of some listings typed over. */
function typed(changes: Partial<StoreLotFormFields>, listings: Partial<Record<ListingPlatform, Partial<ListingTexts>>> = {}): StoreLotFormFields {
  const fields = { ...storeFieldsFromLot(LOT), ...changes };
  const merged = { ...fields.listings };
  for (const [platform, texts] of Object.entries(listings) as [ListingPlatform, Partial<ListingTexts>][]) {
    merged[platform] = { ...merged[platform], ...texts };
  }
  return { ...fields, listings: merged };
}

describe("store lot form: terms and listings", () => {
  it("fills in from a lot: each platform's block from its listing, the others empty", () => {
    const fields = storeFieldsFromLot(LOT);
    expect(fields).toMatchObject({ platform: "EBAY", listingType: "AUCTION", buyNowPrice: "30", quantity: "4" });
    expect(fields.listings).toEqual({
      WHATNOT: { lotNumber: "W-7", category: "Coins > Silver", condition: "", shippingProfile: "1-3 oz", listingId: "" },
      EBAY: { lotNumber: "", category: "11116", condition: "3000", shippingProfile: "", listingId: "" },
      HIBID: { lotNumber: "", category: "", condition: "", shippingProfile: "", listingId: "" },
      PROXIBID: { lotNumber: "", category: "", condition: "", shippingProfile: "", listingId: "" },
    });
    expect(storeFieldsFromLot(storeLot("2"))).toMatchObject({ listingType: "", buyNowPrice: "", quantity: "" });
  });

  it("creates with only what is filled in: members trimmed, blank listings left out", () => {
    const fields: StoreLotFormFields = {
      ...EMPTY_STORE_LOT_FORM_FIELDS,
      title: "Coins",
      platform: "EBAY",
      startingPrice: "5",
      listingType: "BUY_NOW",
      buyNowPrice: "12.50",
      quantity: "3",
      listings: {
        ...EMPTY_STORE_LOT_FORM_FIELDS.listings,
        EBAY: { ...EMPTY_STORE_LOT_FORM_FIELDS.listings.EBAY, category: " 11116 ", condition: "1000" },
        HIBID: { ...EMPTY_STORE_LOT_FORM_FIELDS.listings.HIBID, lotNumber: "   " },
      },
    };
    expect(buildStoreLotRequest(fields)).toEqual({
      title: "Coins",
      description: "",
      platform: "EBAY",
      startingPrice: 5,
      listingType: "BUY_NOW",
      buyNowPrice: 12.5,
      quantity: 3,
      listings: [{ platform: "EBAY", category: "11116", condition: "1000" }],
    });
    expect(buildStoreLotRequest({ ...EMPTY_STORE_LOT_FORM_FIELDS, title: "T", startingPrice: "1" })).toEqual({
      title: "T",
      description: "",
      platform: "WHATNOT",
      startingPrice: 1,
    });
  });

  it.each<[string, StoreLotFormFields, object]>([
    ["nothing changed sends nothing", typed({}), {}],
    ["a member typed with blanks around it is no change", typed({}, { WHATNOT: { category: "  Coins > Silver " } }), {}],
    ["a new listing type", typed({ listingType: "BUY_NOW" }), { listingType: "BUY_NOW" }],
    ["terms emptied are cleared", typed({ listingType: "", buyNowPrice: "", quantity: "" }), { listingType: null, buyNowPrice: null, quantity: null }],
    ["the same price typed differently is no change", typed({ buyNowPrice: "30.00" }), {}],
    ["a new quantity", typed({ quantity: "6" }), { quantity: 6 }],
    ["a quantity that is no whole number is left alone", typed({ quantity: "2.5" }), {}],
    [
      "only the changed members of a listing, an emptied one as null",
      typed({}, { WHATNOT: { lotNumber: "W-8", shippingProfile: "" } }),
      { listings: [{ platform: "WHATNOT", lotNumber: "W-8", shippingProfile: null }] },
    ],
    [
      "a listing the lot has none for, beside a changed one, in platform order",
      typed({}, { PROXIBID: { lotNumber: "12A" }, EBAY: { listingId: "3345" } }),
      { listings: [{ platform: "EBAY", listingId: "3345" }, { platform: "PROXIBID", lotNumber: "12A" }] },
    ],
    ["a platform and a member together", typed({ platform: "HIBID" }, { HIBID: { category: "Coins" } }), { platform: "HIBID", listings: [{ platform: "HIBID", category: "Coins" }] }],
  ])("edit: %s", (_case, fields, expected) => {
    expect(storeLotChanges(LOT, fields)).toEqual(expected);
  });

  it("checks what the store would refuse, and in an edit only what changed", () => {
    const initial = storeFieldsFromLot(storeLot("3", { listings: [{ platform: "EBAY", category: "x".repeat(201) }] }));
    const fields: StoreLotFormFields = {
      ...initial,
      buyNowPrice: "0",
      quantity: "100001",
      listings: { ...initial.listings, WHATNOT: { ...initial.listings.WHATNOT, lotNumber: `  ${"n".repeat(50)}  `, listingId: "a\u0007" } },
    };
    expect(checkStoreLotFields(fields, initial)).toEqual({
      buyNowPrice: "must be from 0.01 to 1,000,000,000.00 dollars",
      quantity: "must be a whole number from 1 to 100,000",
      "listings.WHATNOT.listingId": "must not hold control characters",
    });
    // Without `before` the stored eBay category is checked too.
    expect(checkStoreLotFields(fields)).toMatchObject({ "listings.EBAY.category": "must be at most 200 characters long" });
  });

  it("places the store's refusals of listing members by their place in the body sent", () => {
    const sent = [{ platform: "EBAY" as const, category: "x" }, { platform: "PROXIBID" as const, lotNumber: "12-A" }];
    expect(
      placeRefusals(
        {
          "listings[1].lotNumber": "is already used by another lot",
          "listings[0].category": "must be at most 200 characters long",
          "listings[5].category": "is not a listing sent",
          buyNowPrice: "must be from 0.01 to 1,000,000,000.00 dollars",
        },
        sent,
      ),
    ).toEqual({
      "listings.PROXIBID.lotNumber": "is already used by another lot",
      "listings.EBAY.category": "must be at most 200 characters long",
      "listings[5].category": "is not a listing sent",
      buyNowPrice: "must be from 0.01 to 1,000,000,000.00 dollars",
    });
  });
});
