export type LotStatus = "DRAFT" | "SCHEDULED" | "LIVE" | "ENDED" | "SOLD" | "NO_SALE";

/** The order in which every list of statuses is shown. */
export const STATUS_ORDER: readonly LotStatus[] = ["DRAFT", "SCHEDULED", "LIVE", "ENDED", "SOLD", "NO_SALE"];

export const STATUS_LABELS: Readonly<Record<LotStatus, string>> = {
  DRAFT: "Draft",
  SCHEDULED: "Scheduled",
  LIVE: "Live",
  ENDED: "Ended",
  SOLD: "Sold",
  NO_SALE: "No Sale",
};
