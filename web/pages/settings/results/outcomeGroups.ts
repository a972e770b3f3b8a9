import type { ResultsOutcome, ResultsRow } from "../../../data/store";

// A report's rows by what the import does with them: what needs the user's
// eye first (rows that cannot be read, conflicts), then the changes, then
// the rows that change nothing.

const ORDER: readonly ResultsOutcome[] = ["FAULT", "CONFLICT", "SOLD", "UPDATED", "UNMATCHED", "IMPORTED_BEFORE", "UNCHANGED", "SKIPPED"];

const TITLES: Readonly<Record<ResultsOutcome, string>> = {
  FAULT: "Cannot be read",
  CONFLICT: "Conflicts",
  SOLD: "Sold",
  UPDATED: "Updated",
  UNMATCHED: "Match no lot",
  IMPORTED_BEFORE: "Imported before",
  UNCHANGED: "Unchanged",
  SKIPPED: "Skipped",
};

/** Outcomes that stop or need a look before anything is applied. */
const ALARMING = new Set<string>(["FAULT", "CONFLICT"]);
/** Outcomes of rows that change nothing and say little: shown folded. */
const QUIET = new Set<string>(["UNCHANGED", "SKIPPED"]);

export interface OutcomeGroup {
  outcome: string;
  title: string;
  /** In the file's order. */
  rows: ResultsRow[];
  alarming: boolean;
  /** Shown unfolded when the preview opens. */
  open: boolean;
}

/**
 * The rows grouped by outcome, the known outcomes in their order and any
 * other after them as they first come; no group is empty.
 */
export function groupByOutcome(rows: readonly ResultsRow[]): OutcomeGroup[] {
  const byOutcome = new Map<string, ResultsRow[]>();
  for (const row of rows) byOutcome.set(row.outcome, [...(byOutcome.get(row.outcome) ?? []), row]);
  const known = ORDER.filter((outcome) => byOutcome.has(outcome));
  const others = [...byOutcome.keys()].filter((outcome) => !(ORDER as readonly string[]).includes(outcome));
  return [...known, ...others].map((outcome) => ({
    outcome,
    title: Object.hasOwn(TITLES, outcome) ? TITLES[outcome as ResultsOutcome] : outcome,
    rows: [...byOutcome.get(outcome)!].sort((a, b) => a.line - b.line),
    alarming: ALARMING.has(outcome),
    open: !QUIET.has(outcome),
  }));
}
