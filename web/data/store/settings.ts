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
}

export interface StoreSettings {
  notifications: StoredNotifications;
  /** Where the exported photos are put for the platforms to fetch. */
  photoBaseUrl: string | null;
  platforms: { WHATNOT: WhatnotDefaults; EBAY: EbayDefaults };
}

export const WHATNOT_HAZMAT = ["Not Hazmat", "Hazmat - Standard", "Hazmat - Lithium Battery"] as const;
export const EBAY_DURATIONS = ["Days_1", "Days_3", "Days_5", "Days_7", "Days_10", "GTC"] as const;

export const SETTINGS_PATH = `${API_BASE}/settings`;

const isNullableText: Guard<string | null> = (value): value is string | null => value === null || isText(value);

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
