import { describe, expect, it } from "vitest";
import type { ResultsCounts } from "../../../data/store";
import { NO_COUNTS, SOLD_ROW, previewOf } from "../../../testing/resultsPreviews";
import { appliedSentence, applyLabel, changeText, previewSentence } from "./resultsTexts";

const counts = (given: Partial<ResultsCounts>): ResultsCounts => ({ ...NO_COUNTS, ...given });

describe("the preview's sentence", () => {
  it.each<[Partial<ResultsCounts>, string]>([
    [
      { sold: 12, updated: 4, unmatched: 3, importedBefore: 1, conflicts: 1 },
      "12 lots will be marked sold, 4 updated, 3 rows match no lot, 1 row was imported before, 1 conflict",
    ],
    [{ sold: 1 }, "1 lot will be marked sold"],
    [{ updated: 1, unmatched: 1 }, "1 lot will be updated, 1 row matches no lot"],
    [{ updated: 2, conflicts: 2 }, "2 lots will be updated, 2 conflicts"],
    [{ sold: 1, updated: 1, unchanged: 1 }, "1 lot will be marked sold, 1 updated, 1 lot stays as it is"],
    [{ unchanged: 3, importedBefore: 2 }, "3 lots stay as they are, 2 rows were imported before"],
    [{ skipped: 1, faults: 2 }, "1 row skipped, 2 rows cannot be read"],
    [{ skipped: 2, faults: 1 }, "2 rows skipped, 1 row cannot be read"],
    [{}, "The report holds no rows"],
  ])("%o: %s", (given, sentence) => {
    expect(previewSentence(counts(given))).toBe(sentence);
  });

  it.each<[Partial<ResultsCounts>, string]>([
    [{ sold: 12, updated: 4, unmatched: 3 }, "12 lots were marked sold, 4 updated"],
    [{ sold: 1 }, "1 lot was marked sold"],
    [{ updated: 1 }, "1 lot was updated"],
    [{ unmatched: 2 }, "No lot was changed"],
  ])("applied %o: %s", (given, sentence) => {
    expect(appliedSentence(counts(given))).toBe(sentence);
  });
});

describe("the apply button", () => {
  it.each<[string, Parameters<typeof previewOf>[1], string | null]>([
    ["sales only", { counts: counts({ sold: 12, unmatched: 3 }) }, "Mark 12 lots sold"],
    ["one sale", { counts: counts({ sold: 1 }) }, "Mark 1 lot sold"],
    ["updates only", { counts: counts({ updated: 1 }) }, "Update 1 lot"],
    ["sales and updates", { counts: counts({ sold: 2, updated: 3, conflicts: 1 }) }, "Apply changes to 5 lots"],
    ["nothing to change", { counts: counts({ unchanged: 2, unmatched: 1 }) }, null],
    ["a row that cannot be read", { counts: counts({ sold: 2, faults: 1 }) }, null],
    ["a file imported before", { counts: counts({ sold: 2 }), importedBefore: "2026-12-17T10:00:00.000Z" }, null],
  ])("%s: %s", (_, extra, label) => {
    expect(applyLabel(previewOf([SOLD_ROW], extra))).toBe(label);
  });
});

describe("a change", () => {
  it.each<[string, { from: string | number | null; to: string | number | null }, string]>([
    ["status", { from: "LIVE", to: "SOLD" }, "Status: Live → Sold"],
    ["winningBid", { from: null, to: 45.5 }, "Winning bid: none → $45.50"],
    ["currentBid", { from: 1200, to: 1250.75 }, "Current bid: $1,200.00 → $1,250.75"],
    ["bidCount", { from: 3, to: 7 }, "Bids: 3 → 7"],
    ["winnerName", { from: null, to: "ann_b" }, "Winner: none → ann_b"],
    ["listingId", { from: "", to: "225123456789" }, "Listing id: none → 225123456789"],
    ["somethingNew", { from: "a", to: "b" }, "somethingNew: a → b"],
  ])("%s %o", (field, change, text) => {
    expect(changeText(field, change)).toBe(text);
  });
});
