import { describe, expect, it } from "vitest";
import { exportScope, type ExportScopeInput } from "./exportScope";

describe("what an export takes", () => {
  it.each<[Partial<ExportScopeInput>, string | null]>([
    [{ selected: 1 }, "The export takes the 1 lot selected."],
    [{ selected: 3, filtered: true, hasMore: true }, "The export takes the 3 lots selected."],
    [{ filtered: true, loaded: 2 }, "Nothing selected: the export takes the 2 lots of this filter."],
    [{ filtered: true, loaded: 50, hasMore: true }, "Nothing selected: the export takes every lot of this filter."],
    [{ loaded: 1 }, "Nothing selected: the export takes the 1 lot."],
    [{ loaded: 3 }, "Nothing selected: the export takes all 3 lots."],
    [{ loaded: 50, hasMore: true }, "Nothing selected: the export takes every lot."],
    [{ filtered: true, loaded: 0 }, null],
  ])("%j: %j", (input, expected) => {
    expect(exportScope({ selected: 0, filtered: false, loaded: 0, hasMore: false, ...input })).toBe(expected);
  });
});
