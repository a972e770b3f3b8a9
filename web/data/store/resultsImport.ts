import type { StorePlatform } from "../../domain";
import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { arrayOf, isFlag, isNumber, isRecord, isText, optional, shaped, type Guard } from "../shapes";
import { callStore } from "./storeCall";
import type { StoreFailure, StoreOutcome } from "./storeOutcome";

// A platform's report of sales and bids: read and matched to the lots as a
// preview first, then applied whole, only with the tag of the preview the
// user saw, so that nothing the user has not seen is written.

export type ResultsOutcome = "SOLD" | "UPDATED" | "UNCHANGED" | "UNMATCHED" | "IMPORTED_BEFORE" | "CONFLICT" | "SKIPPED" | "FAULT";

export type ChangeValue = string | number | boolean | null;

/** One field of a lot as it is and as the row would leave it. */
export interface FieldChange {
  from: ChangeValue;
  to: ChangeValue;
}

export interface ResultsRow {
  /** The row's line in the file, the header being line 1. */
  line: number;
  /** One of `ResultsOutcome`; any other word is shown as it comes. */
  outcome: string;
  /** The lot number the row gives, as the file spells it. */
  lot: string | null;
  lotId: string | null;
  title: string | null;
  message: string;
  /** By the lot's wire field name. */
  changes: Record<string, FieldChange>;
}

export interface ResultsCounts {
  sold: number;
  updated: number;
  unchanged: number;
  unmatched: number;
  importedBefore: number;
  conflicts: number;
  skipped: number;
  faults: number;
}

export interface ResultsPreview {
  hash: string;
  /** Sent back as If-Match to apply exactly what this preview shows. */
  previewTag: string;
  report: string;
  reportName: string;
  platform: string | null;
  mapping: string | null;
  /** When this very file was applied before; it cannot be applied again. */
  importedBefore: string | null;
  counts: ResultsCounts;
  rows: ResultsRow[];
  /** Set on the answer to an apply. */
  applied?: boolean;
}

const isChangeValue: Guard<ChangeValue> = (value): value is ChangeValue =>
  value === null || isText(value) || isNumber(value) || isFlag(value);

const isChanges: Guard<Record<string, FieldChange>> = (value): value is Record<string, FieldChange> =>
  isRecord(value) && Object.values(value).every((change) => isRecord(change) && isChangeValue(change.from) && isChangeValue(change.to));

const isRow = shaped<ResultsRow>({
  line: isNumber,
  outcome: isText,
  lot: optional(isText),
  lotId: optional(isText),
  title: optional(isText),
  message: isText,
  changes: isChanges,
});

const isCounts = shaped<ResultsCounts>({
  sold: isNumber,
  updated: isNumber,
  unchanged: isNumber,
  unmatched: isNumber,
  importedBefore: isNumber,
  conflicts: isNumber,
  skipped: isNumber,
  faults: isNumber,
});

export const isResultsPreview = shaped<ResultsPreview>({
  hash: isText,
  previewTag: isText,
  report: isText,
  reportName: isText,
  platform: optional(isText),
  mapping: optional(isText),
  importedBefore: optional(isText),
  counts: isCounts,
  rows: arrayOf(isRow),
  applied: optional(isFlag),
});

export const RESULTS_PATH = `${API_BASE}/import/results`;
export const MAPPINGS_PATH = `${API_BASE}/import/mappings`;
export const RESULTS_CONTENT_TYPE = "text/csv; charset=utf-8";

export function resultsPath(dryRun: boolean, mapping?: string): string {
  return `${RESULTS_PATH}?dryRun=${dryRun}${mapping === undefined ? "" : `&mapping=${encodeURIComponent(mapping)}`}`;
}

/** What a dry run comes to: a preview, a header the store has no mapping for, or a refusal. */
export type ResultsCheck =
  | { kind: "preview"; preview: ResultsPreview }
  | { kind: "needsMapping"; header: string[] }
  | { kind: "failed"; failure: StoreFailure };

/**
 * What an apply comes to: the rows applied; a new preview, because the lots
 * changed meanwhile or the file went in meanwhile; or a refusal.
 */
export type ResultsApply =
  | { kind: "applied"; preview: ResultsPreview }
  | { kind: "changed"; preview: ResultsPreview }
  | { kind: "importedBefore"; preview: ResultsPreview }
  | { kind: "failed"; failure: StoreFailure };

function post(report: Blob, dryRun: boolean, previewTag: string | undefined, mapping: string | undefined): Promise<StoreOutcome<ResultsPreview>> {
  const headers: Record<string, string> = { "Content-Type": RESULTS_CONTENT_TYPE };
  if (previewTag !== undefined) headers["If-Match"] = previewTag;
  return callStore({
    url: resultsPath(dryRun, mapping),
    // The Blob goes out as its bytes (callStore sees to it).
    init: { method: "POST", headers, body: report },
    accepts: isResultsPreview,
    failureText: dryRun ? FAILURE_TEXTS.checkResults : FAILURE_TEXTS.applyResults,
    what: dryRun ? "read the report" : "apply the report",
    keepProblem: true,
  });
}

/** The header cells of a refusal that asks for a mapping; null for any other refusal. */
export function headerToMap(failure: StoreFailure): string[] | null {
  const problem = failure.problem;
  if (failure.status !== 422 || problem?.needsMapping !== true) return null;
  return arrayOf(isText)(problem.header) ? problem.header : null;
}

/** The new preview a 409 carries (the lots changed, or the file went in, since the one the user saw); null for any other refusal. */
export function previewOfConflict(failure: StoreFailure): ResultsPreview | null {
  const preview = failure.problem?.preview;
  return failure.status === 409 && isResultsPreview(preview) ? preview : null;
}

/** The dry run: nothing is written. `mapping` names a saved mapping; without it the store picks one by the header. */
export async function checkResults(report: Blob, mapping?: string): Promise<ResultsCheck> {
  const outcome = await post(report, true, undefined, mapping);
  if (outcome.ok) return { kind: "preview", preview: outcome.value };
  const header = headerToMap(outcome.failure);
  return header ? { kind: "needsMapping", header } : { kind: "failed", failure: outcome.failure };
}

/** Applies the same file in one transaction, if the store would still do what the preview tagged `previewTag` says. */
export async function applyResults(report: Blob, previewTag: string, mapping?: string): Promise<ResultsApply> {
  const outcome = await post(report, false, previewTag, mapping);
  if (outcome.ok) return { kind: "applied", preview: outcome.value };
  const preview = previewOfConflict(outcome.failure);
  if (!preview) return { kind: "failed", failure: outcome.failure };
  return preview.importedBefore === null ? { kind: "changed", preview } : { kind: "importedBefore", preview };
}

export type MappingRole = "lotNumber" | "title" | "price" | "buyer" | "date";

/** How the columns of one kind of file are read: which header cell holds what. */
export interface ImportMapping {
  name: string;
  header: string[];
  /** Whose lot numbers the lot number column holds; null for the lot's own number (AL-…). */
  platform: StorePlatform | null;
  columns: Record<MappingRole, string | null>;
}

const isMapping = shaped<ImportMapping>({
  name: isText,
  header: arrayOf(isText),
  platform: optional(isText),
  columns: shaped({ lotNumber: optional(isText), title: optional(isText), price: optional(isText), buyer: optional(isText), date: optional(isText) }),
});

const isMappingList = shaped<{ mappings: ImportMapping[] }>({ mappings: arrayOf(isMapping) });

export async function loadMappings(): Promise<StoreOutcome<ImportMapping[]>> {
  const outcome = await callStore({ url: MAPPINGS_PATH, accepts: isMappingList, failureText: FAILURE_TEXTS.mappings, what: "load the saved mappings" });
  return outcome.ok ? { ok: true, value: outcome.value.mappings } : outcome;
}

/** Replaces the whole list; a 422 names each fault as `mappings[N].field`. */
export async function saveMappings(mappings: readonly ImportMapping[]): Promise<StoreOutcome<ImportMapping[]>> {
  const outcome = await callStore({
    url: MAPPINGS_PATH,
    init: { method: "PUT", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ mappings }) },
    accepts: isMappingList,
    failureText: FAILURE_TEXTS.saveMappings,
    what: "save the mapping",
  });
  return outcome.ok ? { ok: true, value: outcome.value.mappings } : outcome;
}

/** The list as saved, and where in it the new mapping went: a refusal names its faults `mappings[index]…`. */
export type MappingAdded = StoreOutcome<ImportMapping[]> & { index: number };

/** Appends `mapping` to the saved ones: the list is read, extended and written back whole. */
export async function addMapping(mapping: ImportMapping): Promise<MappingAdded> {
  const loaded = await loadMappings();
  if (!loaded.ok) return { ...loaded, index: -1 };
  return { ...(await saveMappings([...loaded.value, mapping])), index: loaded.value.length };
}
