import { describe, expect, it } from "vitest";
import type { ExportLotReview, ExportReview } from "../../../data/store";
import { storeFailure } from "../../../data/store";
import { applyRefusal, exportRequest, faultText, mayExport, planExport } from "./exportPlan";

const reviewed = (id: string, changes: Partial<ExportLotReview> = {}): ExportLotReview => ({
  id,
  lotId: `AL-20261215-000${id}`,
  title: `Lot ${id}`,
  lotNumber: `AL-20261215-000${id}`,
  lotNumberProposed: true,
  photoCount: 1,
  faults: [],
  warnings: [],
  ...changes,
});

const review = (lots: ExportLotReview[], changes: Partial<ExportReview> = {}): ExportReview => ({
  platform: "WHATNOT",
  fileName: "gavelry-whatnot-20261217-153000.csv",
  lotCount: lots.length,
  readyCount: lots.filter((lot) => lot.faults.length === 0).length,
  settingsFaults: [],
  notices: [],
  uploadSteps: "Upload it.",
  lots,
  ...changes,
});

const CATEGORY = { field: "category", message: "is required by Whatnot" };
const BEFORE = "2026-12-16T10:00:00.000Z";

describe("export plan", () => {
  it.each<[string, ExportReview, string[], number, string | null]>([
    ["every lot passes", review([reviewed("1"), reviewed("2")]), ["1", "2"], 0, "Export 2 lots"],
    ["one lot, passing", review([reviewed("1")]), ["1"], 0, "Export 1 lot"],
    ["some fail: only those that pass go", review([reviewed("1"), reviewed("2", { faults: [CATEGORY] }), reviewed("3")]), ["1", "3"], 0, "Export only the 2 that pass"],
    ["none passes: nothing can go", review([reviewed("1", { faults: [CATEGORY] })]), [], 0, null],
    ["a settings fault blocks every lot", review([reviewed("1")], { settingsFaults: [{ field: "ebay.location", message: "is required by eBay" }] }), [], 0, null],
    ["a duplicate among those that go", review([reviewed("1", { exportedAt: BEFORE }), reviewed("2")]), ["1", "2"], 1, "Export 2 lots (1 exported before)"],
    ["every lot a duplicate", review([reviewed("1", { exportedAt: BEFORE })]), ["1"], 1, "Export 1 lot (1 exported before)"],
    ["a duplicate that fails does not count", review([reviewed("1", { exportedAt: BEFORE, faults: [CATEGORY] }), reviewed("2")]), ["2"], 0, "Export only the 1 that passes"],
  ])("%s", (_case, given, ids, duplicates, buttonText) => {
    expect(planExport(given)).toEqual({ ids, duplicates, buttonText });
  });

  it("sends leave for duplicates only when there are some and the user agreed", () => {
    const fresh = planExport(review([reviewed("1")]));
    const again = planExport(review([reviewed("1", { exportedAt: BEFORE }), reviewed("2")]));
    expect([mayExport(fresh, false), mayExport(again, false), mayExport(again, true)]).toEqual([true, false, true]);
    expect(exportRequest(fresh, true)).toEqual({ ids: ["1"] });
    expect(exportRequest(again, false)).toEqual({ ids: ["1", "2"] });
    expect(exportRequest(again, true)).toEqual({ ids: ["1", "2"], allowDuplicates: true });
    expect(mayExport(planExport(review([reviewed("1", { faults: [CATEGORY] })])), true)).toBe(false);
  });

  it("says a fault as its field's words and the store's message", () => {
    expect(faultText({ field: "title", message: "must be at most 80 characters long for Whatnot" })).toBe(
      "Title must be at most 80 characters long for Whatnot",
    );
    expect(faultText({ field: "ebay.location", message: "is required by eBay" })).toBe("eBay item location is required by eBay");
    expect(faultText({ field: "weight", message: "is odd" })).toBe("weight is odd");
  });

  it("a 422 of the real export replaces the faults of the lots sent and the settings'", () => {
    const before = review([reviewed("1"), reviewed("2"), reviewed("3", { faults: [CATEGORY] })]);
    const failure = storeFailure("export the lots for Whatnot", "The lots have faults.", 422, [
      { field: "title", message: "must be at most 80 characters long for Whatnot", lot: "2", lotId: "AL-20261215-0002" },
      { field: "photoBaseUrl", message: "is required" },
      { field: "ids", message: "names a lot that is gone" },
    ]);
    const after = applyRefusal(before, ["1", "2"], failure);
    expect(after.lots.map((lot) => lot.faults)).toEqual([[], [{ field: "title", message: "must be at most 80 characters long for Whatnot" }], [CATEGORY]]);
    expect(after.settingsFaults).toEqual([{ field: "photoBaseUrl", message: "is required" }]);
    expect(after.readyCount).toBe(1);
    expect(planExport(after).buttonText).toBeNull();
  });

  it("a 409 marks the lots that went out before; another refusal changes nothing", () => {
    const before = review([reviewed("1"), reviewed("2")]);
    const conflict = storeFailure("export", "1 of these lots were exported to Whatnot before", 409, [
      { field: "allowDuplicates", message: "was exported before", lot: "2", lotId: "AL-20261215-0002", exportedAt: BEFORE },
    ]);
    const after = applyRefusal(before, ["1", "2"], conflict);
    expect(after.lots.map((lot) => lot.exportedAt)).toEqual([undefined, BEFORE]);
    expect(planExport(after)).toMatchObject({ duplicates: 1, buttonText: "Export 2 lots (1 exported before)" });
    expect(applyRefusal(before, ["1"], storeFailure("export", "down", 500))).toBe(before);
  });
});
