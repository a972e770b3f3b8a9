import { STORE_PLATFORM_LABELS, type Listing } from "../../domain";

/** The labels of the platforms a lot has gone into a listing file for, in listing order. */
export function exportedPlatforms(listings: readonly Listing[] | undefined): string[] {
  return (listings ?? []).filter((listing) => listing.exportedAt).map((listing) => STORE_PLATFORM_LABELS[listing.platform]);
}
