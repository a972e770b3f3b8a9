import { STORE_PLATFORM_LABELS, formatDateTime, type ListingPlatform } from "../../../domain";
import type { ExportFault, ExportLotReview, ExportRequest, ExportReview, StoreFailure } from "../../../data/store";

// What the export dialog decides from a dry run: which lots go, what its
// button says, and when the user must first agree to duplicate listings.

/** The words for the fields a fault names; a field not listed is shown by its own name. */
const FIELD_LABELS: Readonly<Record<string, string>> = {
  title: "Title",
  description: "Description",
  category: "Category",
  condition: "Condition",
  lotNumber: "Lot number",
  shippingProfile: "Shipping profile",
  listingId: "Listing id",
  listingType: "Listing type",
  startingPrice: "Starting price",
  reservePrice: "Reserve price",
  buyNowPrice: "Buy-now price",
  quantity: "Quantity",
  itemCount: "Item count",
  photos: "Photos",
  photoBaseUrl: "Photo base URL",
  "whatnot.hazmat": "Whatnot hazmat",
  "ebay.location": "eBay item location",
  "ebay.duration": "eBay auction duration",
  "ebay.dispatchTimeMax": "eBay handling time",
  "ebay.shippingProfile": "eBay shipping policy",
  "ebay.returnProfile": "eBay return policy",
  "ebay.paymentProfile": "eBay payment policy",
  "ebay.shippingService": "eBay shipping service",
  aspects: "An item specific",
};

/** A field's words in the review: "Category", "eBay item location". */
export const fieldLabel = (field: string) => FIELD_LABELS[field] ?? field;

/** A fault as a sentence: the store's message completes "<field> ..."; a note on the whole file is its own sentence. */
export function faultText({ field, message }: ExportFault): string {
  if (field === "file") return message;
  // "aspects.Brand": the item specific by its name.
  if (field.startsWith("aspects.")) return `Item specific ${field.slice("aspects.".length)} ${message}`;
  return `${FIELD_LABELS[field] ?? field} ${message}`;
}

export const duplicateText = (platform: ListingPlatform, exportedAt: string) =>
  `Exported to ${STORE_PLATFORM_LABELS[platform]} on ${formatDateTime(exportedAt)}: exporting again makes a duplicate listing`;

const lots = (count: number) => `${count} ${count === 1 ? "lot" : "lots"}`;

export const isReady = (lot: ExportLotReview) => lot.faults.length === 0;

export interface ExportPlan {
  /** The lots the export sends, in the file's order: every lot that passes. */
  ids: string[];
  /** How many of them went into a file for this platform before. */
  duplicates: number;
  /** What the export button says; null when nothing can go (a settings fault, or no lot passes). */
  buttonText: string | null;
}

export function planExport(review: ExportReview): ExportPlan {
  const ready = review.lots.filter(isReady);
  const ids = ready.map((lot) => String(lot.id));
  const duplicates = ready.filter((lot) => lot.exportedAt).length;
  if (review.settingsFaults.length > 0 || ready.length === 0) return { ids: [], duplicates: 0, buttonText: null };
  const what =
    ready.length === review.lots.length ? `Export ${lots(ready.length)}` : `Export only the ${ready.length} that ${ready.length === 1 ? "passes" : "pass"}`;
  return { ids, duplicates, buttonText: duplicates === 0 ? what : `${what} (${duplicates} exported before)` };
}

/** Duplicates go only once the user has agreed to them. */
export const mayExport = (plan: ExportPlan, againAgreed: boolean) => plan.buttonText !== null && (plan.duplicates === 0 || againAgreed);

/** The real export's body: the ids that pass, and leave for duplicates only when there are some and the user agreed. */
export function exportRequest(plan: ExportPlan, againAgreed: boolean): ExportRequest {
  return plan.duplicates > 0 && againAgreed ? { ids: plan.ids, allowDuplicates: true } : { ids: plan.ids };
}

/** A refusal's field that belongs to the settings, not to a lot. */
const isSettingsField = (field: string) => field === "photoBaseUrl" || field.startsWith("whatnot.") || field.startsWith("ebay.");

/**
 * The review as the refused export found things: a 422 names every fault of
 * the lots sent (a lot sent and not named has none now) and of the settings;
 * a 409 names each lot sent that went out before. Other refusals change nothing.
 */
export function applyRefusal(review: ExportReview, sent: readonly string[], failure: StoreFailure): ExportReview {
  const sentIds = new Set(sent);
  const errors = failure.errors;
  let lots = review.lots;
  let settingsFaults = review.settingsFaults;
  if (failure.status === 422) {
    lots = lots.map((lot) => {
      const id = String(lot.id);
      if (!sentIds.has(id)) return lot;
      const faults = errors.filter((error) => error.lot === id).map(({ field, message }) => ({ field: field ?? "", message }));
      return { ...lot, faults };
    });
    settingsFaults = errors
      .filter((error) => error.lot === undefined && error.field !== undefined && isSettingsField(error.field))
      .map(({ field, message }) => ({ field: field ?? "", message }));
  } else if (failure.status === 409) {
    const before = new Map(errors.filter((error) => error.lot && error.exportedAt).map((error) => [error.lot, error.exportedAt]));
    lots = lots.map((lot) => (before.has(String(lot.id)) ? { ...lot, exportedAt: before.get(String(lot.id)) } : lot));
  } else {
    return review;
  }
  return { ...review, lots, settingsFaults, readyCount: lots.filter(isReady).length };
}
