import type { StoreSettings } from "../../data/store";

// The stored settings as the page edits them: text fields hold what is
// typed, and an empty field is "not set" once saved.

/** Blanks around a typed value go; a field left empty is sent as not set. */
export const typedValue = (text: string): string | null => {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
};

/** What a save sends: every text field as `typedValue` makes it. */
export function settingsToSave(draft: StoreSettings): StoreSettings {
  const whatnot = draft.platforms.WHATNOT;
  const ebay = draft.platforms.EBAY;
  const text = (value: string | null) => typedValue(value ?? "");
  return {
    notifications: draft.notifications,
    photoBaseUrl: text(draft.photoBaseUrl),
    platforms: {
      WHATNOT: { shippingProfile: text(whatnot.shippingProfile), hazmat: whatnot.hazmat },
      EBAY: {
        location: text(ebay.location),
        duration: ebay.duration,
        dispatchTimeMax: ebay.dispatchTimeMax,
        shippingProfile: text(ebay.shippingProfile),
        returnProfile: text(ebay.returnProfile),
        paymentProfile: text(ebay.paymentProfile),
        returnsAccepted: ebay.returnsAccepted,
        returnsWithin: ebay.returnsWithin,
        returnShippingPaidBy: ebay.returnShippingPaidBy,
        shippingService: text(ebay.shippingService),
        shippingCost: ebay.shippingCost,
      },
    },
  };
}

export type WhatnotField = keyof StoreSettings["platforms"]["WHATNOT"];
export type EbayField = keyof StoreSettings["platforms"]["EBAY"];

export const withWhatnot = <K extends WhatnotField>(draft: StoreSettings, field: K, value: StoreSettings["platforms"]["WHATNOT"][K]): StoreSettings => ({
  ...draft,
  platforms: { ...draft.platforms, WHATNOT: { ...draft.platforms.WHATNOT, [field]: value } },
});

export const withEbay = <K extends EbayField>(draft: StoreSettings, field: K, value: StoreSettings["platforms"]["EBAY"][K]): StoreSettings => ({
  ...draft,
  platforms: { ...draft.platforms, EBAY: { ...draft.platforms.EBAY, [field]: value } },
});
