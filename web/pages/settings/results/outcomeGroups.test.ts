import { describe, expect, it } from "vitest";
import type { ResultsRow } from "../../../data/store";
import { CONFLICT_ROW, FAULT_ROW, SOLD_ROW, UNMATCHED_ROW } from "../../../testing/resultsPreviews";
import { groupByOutcome } from "./outcomeGroups";

const row = (line: number, outcome: string): ResultsRow => ({ ...SOLD_ROW, line, outcome });

describe("rows by outcome", () => {
  it("puts what needs a look first, then the changes, then the rest, each group in the file's order", () => {
    const rows = [row(9, "SOLD"), UNMATCHED_ROW, row(7, "UNCHANGED"), CONFLICT_ROW, SOLD_ROW, FAULT_ROW, row(8, "SKIPPED"), row(6, "UPDATED"), row(10, "IMPORTED_BEFORE")];
    expect(groupByOutcome(rows).map((group) => [group.title, group.rows.map((each) => each.line)])).toEqual([
      ["Cannot be read", [5]],
      ["Conflicts", [4]],
      ["Sold", [2, 9]],
      ["Updated", [6]],
      ["Match no lot", [3]],
      ["Imported before", [10]],
      ["Unchanged", [7]],
      ["Skipped", [8]],
    ]);
  });

  it("marks faults and conflicts, folds the rows that say little, and keeps an outcome it does not know after the rest", () => {
    const groups = groupByOutcome([row(4, "REFUNDED"), row(3, "SKIPPED"), CONFLICT_ROW, row(2, "SOLD")]);
    expect(groups.map(({ outcome, title, alarming, open }) => ({ outcome, title, alarming, open }))).toEqual([
      { outcome: "CONFLICT", title: "Conflicts", alarming: true, open: true },
      { outcome: "SOLD", title: "Sold", alarming: false, open: true },
      { outcome: "SKIPPED", title: "Skipped", alarming: false, open: false },
      { outcome: "REFUNDED", title: "REFUNDED", alarming: false, open: true },
    ]);
  });

  it("has no group for no rows", () => {
    expect(groupByOutcome([])).toEqual([]);
  });
});
