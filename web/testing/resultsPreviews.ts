import type { ResultsCounts, ResultsPreview, ResultsRow } from "../data/store";

// Test helper: results previews as the store answers them, small enough to read.

export const NO_COUNTS: ResultsCounts = { sold: 0, updated: 0, unchanged: 0, unmatched: 0, importedBefore: 0, conflicts: 0, skipped: 0, faults: 0 };

const COUNT_KEYS: Readonly<Record<string, keyof ResultsCounts>> = {
  SOLD: "sold",
  UPDATED: "updated",
  UNCHANGED: "unchanged",
  UNMATCHED: "unmatched",
  IMPORTED_BEFORE: "importedBefore",
  CONFLICT: "conflicts",
  SKIPPED: "skipped",
  FAULT: "faults",
};

export const SOLD_ROW: ResultsRow = {
  line: 2,
  outcome: "SOLD",
  lot: "12",
  lotId: "AL-20261201-0012",
  title: "Brass lamp",
  message: "Marked sold at $45.50 to ann_b",
  changes: {
    status: { from: "LIVE", to: "SOLD" },
    winningBid: { from: null, to: 45.5 },
    winnerName: { from: null, to: "ann_b" },
    listingId: { from: null, to: "225123456789" },
  },
};

export const UNMATCHED_ROW: ResultsRow = {
  line: 3,
  outcome: "UNMATCHED",
  lot: "0042",
  lotId: null,
  title: "Tin toy truck",
  message: "No lot has the eBay lot number 0042",
  changes: {},
};

export const CONFLICT_ROW: ResultsRow = {
  line: 4,
  outcome: "CONFLICT",
  lot: "13",
  lotId: "AL-20261201-0013",
  title: "Oak chair",
  message: "Already sold at $30.00; the report says $35.00",
  changes: {},
};

export const FAULT_ROW: ResultsRow = {
  line: 5,
  outcome: "FAULT",
  lot: "14",
  lotId: null,
  title: null,
  message: "Current price: \"abc\" is not a price",
  changes: {},
};

/** A preview of `rows`, its counts counted from them. */
export function previewOf(rows: ResultsRow[], extra: Partial<ResultsPreview> = {}): ResultsPreview {
  const counts = { ...NO_COUNTS };
  for (const row of rows) if (Object.hasOwn(COUNT_KEYS, row.outcome)) counts[COUNT_KEYS[row.outcome]] += 1;
  return {
    hash: "a".repeat(64),
    previewTag: `${"a".repeat(64)}.0123456789abcdef`,
    report: "EBAY_LISTINGS",
    reportName: "eBay active listings report",
    platform: "EBAY",
    mapping: null,
    importedBefore: null,
    counts,
    rows,
    ...extra,
  };
}
