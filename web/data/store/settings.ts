import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { isFlag, isNumber, isText, shaped, type Guard } from "../shapes";
import { callStore } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";

// The settings a store keeps, shared by everyone on it. Platform API keys are
// not among them: the server refuses to keep any.

export interface StoredNotifications {
  newBid: boolean;
  lotEnding: boolean;
  lotSold: boolean;
  emailDigest: boolean;
}

export interface WhatnotDefaults {
  shippingProfile: string | null;
  hazmat: string;
}

export interface EbayDefaults {
  location: string | null;
  duration: string;
  dispatchTimeMax: number;
  shippingProfile: string | null;
  returnProfile: string | null;
  paymentProfile: string | null;
  /** Without business policies, the file states the returns and shipping itself. */
  returnsAccepted: boolean;
  returnsWithin: string;
  returnShippingPaidBy: string;
  /** eBay's code of the domestic service, "USPSGroundAdvantage". */
  shippingService: string | null;
  /** A flat cost in dollars; null: calculated by eBay. */
  shippingCost: number | null;
}

export interface StoreSettings {
  notifications: StoredNotifications;
  /** Where the exported photos are put for the platforms to fetch. */
  photoBaseUrl: string | null;
  platforms: { WHATNOT: WhatnotDefaults; EBAY: EbayDefaults };
}

export const SETTINGS_PATH = `${API_BASE}/settings`;

const isNullableText: Guard<string | null> = (value): value is string | null => value === null || isText(value);
const isNullableNumber: Guard<number | null> = (value): value is number | null => value === null || isNumber(value);

export const isStoreSettings = shaped<StoreSettings>({
  notifications: shaped<StoredNotifications>({ newBid: isFlag, lotEnding: isFlag, lotSold: isFlag, emailDigest: isFlag }),
  photoBaseUrl: isNullableText,
  platforms: shaped({
    WHATNOT: shaped<WhatnotDefaults>({ shippingProfile: isNullableText, hazmat: isText }),
    EBAY: shaped<EbayDefaults>({
      location: isNullableText,
      duration: isText,
      dispatchTimeMax: isNumber,
      shippingProfile: isNullableText,
      returnProfile: isNullableText,
      paymentProfile: isNullableText,
      returnsAccepted: isFlag,
      returnsWithin: isText,
      returnShippingPaidBy: isText,
      shippingService: isNullableText,
      shippingCost: isNullableNumber,
    }),
  }),
});

export const loadSettings = (): Promise<StoreOutcome<StoreSettings>> =>
  callStore({ url: SETTINGS_PATH, accepts: isStoreSettings, failureText: FAILURE_TEXTS.settings, what: "load the settings" });

/** Sends the whole object; the answer is what the store kept. */
export const saveSettings = (settings: StoreSettings): Promise<StoreOutcome<StoreSettings>> =>
  callStore({
    url: SETTINGS_PATH,
    init: { method: "PUT", headers: { "Content-Type": "application/json" }, body: JSON.stringify(settings) },
    accepts: isStoreSettings,
    failureText: FAILURE_TEXTS.saveSettings,
    what: "save the settings",
  });
