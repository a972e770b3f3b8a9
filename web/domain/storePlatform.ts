import { PLATFORM_LABELS, type Platform } from "./platform";

// A store knows one platform more than the demo: eBay. The demo's Platform
// and PLATFORM_ORDER stay as they are; store mode lists these instead.

export type StorePlatform = Platform | "EBAY";

/** The order in which store mode shows every list of platforms. */
export const STORE_PLATFORM_ORDER: readonly StorePlatform[] = ["WHATNOT", "EBAY", "HIBID", "PROXIBID", "PELLORA", "OTHER"];

/** Every platform's label, the demo's five among them with the same words. */
export const STORE_PLATFORM_LABELS: Readonly<Record<StorePlatform, string>> = { ...PLATFORM_LABELS, EBAY: "eBay" };

/** The label of any platform either mode knows; undefined for a value outside both. */
export function platformLabel(platform: string): string | undefined {
  return Object.hasOwn(STORE_PLATFORM_LABELS, platform) ? STORE_PLATFORM_LABELS[platform as StorePlatform] : undefined;
}

/** The platforms a lot has listings on, and the ones a listing file is written for. */
export type ListingPlatform = "WHATNOT" | "EBAY" | "HIBID" | "PROXIBID";
export const LISTING_PLATFORMS: readonly ListingPlatform[] = ["WHATNOT", "EBAY", "HIBID", "PROXIBID"];
