import { STATUS_LABELS, formatCurrency } from "../../../domain";
import type { ChangeValue, ResultsCounts, ResultsPreview } from "../../../data/store";

// The words a results report's preview is told in.

const count = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/**
 * The preview in one sentence, e.g. "12 lots will be marked sold, 4 updated,
 * 3 rows match no lot". The lots' changes come first and share their verb;
 * counts of zero are left out.
 */
export function previewSentence(counts: ResultsCounts): string {
  const lotParts: string[] = [];
  if (counts.sold > 0) lotParts.push(`${count(counts.sold, "lot", "lots")} will be marked sold`);
  if (counts.updated > 0) lotParts.push(lotParts.length === 0 ? `${count(counts.updated, "lot", "lots")} will be updated` : `${counts.updated} updated`);
  return joinParts([...lotParts, ...rowParts(counts)]) || "The report holds no rows";
}

/** What an apply did, e.g. "12 lots were marked sold, 4 updated". */
export function appliedSentence(counts: ResultsCounts): string {
  const parts: string[] = [];
  if (counts.sold > 0) parts.push(`${count(counts.sold, "lot was", "lots were")} marked sold`);
  if (counts.updated > 0) parts.push(parts.length === 0 ? `${count(counts.updated, "lot was", "lots were")} updated` : `${counts.updated} updated`);
  return joinParts(parts) || "No lot was changed";
}

function rowParts(counts: ResultsCounts): string[] {
  const parts: string[] = [];
  if (counts.unchanged > 0) parts.push(counts.unchanged === 1 ? "1 lot stays as it is" : `${counts.unchanged} lots stay as they are`);
  if (counts.unmatched > 0) parts.push(count(counts.unmatched, "row matches no lot", "rows match no lot"));
  if (counts.importedBefore > 0) parts.push(count(counts.importedBefore, "row was imported before", "rows were imported before"));
  if (counts.conflicts > 0) parts.push(count(counts.conflicts, "conflict", "conflicts"));
  if (counts.skipped > 0) parts.push(`${count(counts.skipped, "row", "rows")} skipped`);
  if (counts.faults > 0) parts.push(count(counts.faults, "row cannot be read", "rows cannot be read"));
  return parts;
}

const joinParts = (parts: string[]) => parts.join(", ");

/** The lots an apply would change. */
export const lotsToChange = (counts: ResultsCounts) => counts.sold + counts.updated;

/**
 * The apply button's words, or null when the preview must not be applied:
 * the file went in before, a row cannot be read, or no lot would change.
 */
export function applyLabel(preview: ResultsPreview): string | null {
  const { counts } = preview;
  if (preview.importedBefore !== null || counts.faults > 0 || lotsToChange(counts) === 0) return null;
  if (counts.updated === 0) return `Mark ${count(counts.sold, "lot", "lots")} sold`;
  if (counts.sold === 0) return `Update ${count(counts.updated, "lot", "lots")}`;
  return `Apply changes to ${count(lotsToChange(counts), "lot", "lots")}`;
}

const FIELD_LABELS: Readonly<Record<string, string>> = {
  status: "Status",
  winningBid: "Winning bid",
  winnerName: "Winner",
  listingId: "Listing id",
  currentBid: "Current bid",
  bidCount: "Bids",
  soldAt: "Sold at",
};

const MONEY_FIELDS = new Set(["winningBid", "currentBid", "startingPrice", "reservePrice", "buyNowPrice"]);

export const fieldLabel = (field: string) => FIELD_LABELS[field] ?? field;

/** One side of a change as the page shows the field elsewhere: dollars, a status's label, "none" for nothing. */
export function changeValueText(field: string, value: ChangeValue): string {
  if (value === null || value === "") return "none";
  if (typeof value === "number" && MONEY_FIELDS.has(field)) return formatCurrency(value);
  if (field === "status" && typeof value === "string") return STATUS_LABELS[value as keyof typeof STATUS_LABELS] ?? value;
  if (typeof value === "boolean") return value ? "yes" : "no";
  return String(value);
}

/** E.g. "Winning bid: none → $45.50". */
export function changeText(field: string, change: { from: ChangeValue; to: ChangeValue }): string {
  return `${fieldLabel(field)}: ${changeValueText(field, change.from)} → ${changeValueText(field, change.to)}`;
}
