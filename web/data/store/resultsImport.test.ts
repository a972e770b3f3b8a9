import { beforeEach, describe, expect, it, vi } from "vitest";
import { json, type Answer } from "../../testing/stubFetch";
import { problem, stubStore } from "../../testing/stubStore";
import { SOLD_ROW, UNMATCHED_ROW, previewOf } from "../../testing/resultsPreviews";
import { addMapping, applyResults, checkResults, isResultsPreview, resultsPath, type ImportMapping } from "./resultsImport";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

// A report as eBay writes it: a BOM, CRLF, and a character outside ASCII.
const CSV = "\uFEFFItem number,Title\r\n225123456789,Brass lamp \u2013 1920s\r\n";
const BYTES = Array.from(new TextEncoder().encode(CSV));
const report = () => new File([CSV], "ebay.csv", { type: "text/csv" });
const PREVIEW = previewOf([SOLD_ROW, UNMATCHED_ROW]);
const refusal = (status: number, body: object): Answer => ({
  status,
  body: JSON.stringify({ type: "about:blank", status, ...body }),
  contentType: "application/problem+json",
});
const MAPPING: ImportMapping = {
  name: "Tri-County",
  header: ["Lot", "Hammer"],
  platform: "HIBID",
  columns: { lotNumber: "Lot", title: null, price: "Hammer", buyer: null, date: null },
};

describe("the results calls", () => {
  it("a dry run posts the file's very bytes as UTF-8 CSV, with no If-Match", async () => {
    const { fetchStub } = stubStore({ "POST /api/import/results?dryRun=true": json(PREVIEW) });
    expect(await checkResults(report())).toEqual({ kind: "preview", preview: PREVIEW });
    const [url, init] = fetchStub.mock.calls[0];
    expect(url).toBe("/api/import/results?dryRun=true");
    expect(init?.headers).toEqual({ "Content-Type": "text/csv; charset=utf-8" });
    // Bytes, not the Blob: the desktop window cannot send a Blob.
    expect(Array.from(init?.body as Uint8Array)).toEqual(BYTES);
  });

  it("an apply posts the same bytes with the preview's tag as If-Match", async () => {
    const applied = { ...PREVIEW, applied: true };
    const { fetchStub } = stubStore({ "POST /api/import/results?dryRun=false": json(applied) });
    expect(await applyResults(report(), PREVIEW.previewTag)).toEqual({ kind: "applied", preview: applied });
    const [, init] = fetchStub.mock.calls[0];
    expect(init?.headers).toEqual({ "Content-Type": "text/csv; charset=utf-8", "If-Match": PREVIEW.previewTag });
    expect(Array.from(init?.body as Uint8Array)).toEqual(BYTES);
  });

  it.each([
    [true, undefined, "/api/import/results?dryRun=true"],
    [false, "Tri-County & Sons", "/api/import/results?dryRun=false&mapping=Tri-County%20%26%20Sons"],
  ])("dryRun=%s with mapping %s goes to %s", (dryRun, mapping, path) => {
    expect(resultsPath(dryRun, mapping)).toBe(path);
  });

  it.each<[string, Answer, Awaited<ReturnType<typeof checkResults>>["kind"]]>([
    ["a header no mapping fits", refusal(422, { title: "Unknown report", needsMapping: true, header: ["Lot", "Hammer"] }), "needsMapping"],
    ["a file that is no report", refusal(422, { title: "The file is not a CSV report" }), "failed"],
    ["needsMapping without its header", refusal(422, { title: "Unknown report", needsMapping: true }), "failed"],
    ["a mapping named that is not saved", refusal(404, { title: "No mapping named Tri-County" }), "failed"],
  ])("a dry run refused for %s", async (_, answer, kind) => {
    stubStore({ "POST /api/import/results?dryRun=true": answer });
    const check = await checkResults(report());
    expect(check.kind).toBe(kind);
    if (check.kind === "needsMapping") expect(check.header).toEqual(["Lot", "Hammer"]);
    if (check.kind === "failed") expect(check.failure.message).toMatch(/^Could not read the report: .+\. Nothing was changed\.$/);
  });

  it("an apply refused because the lots changed or the file went in meanwhile brings the new preview; other refusals say why", async () => {
    const fresh = previewOf([UNMATCHED_ROW], { previewTag: `${"a".repeat(64)}.fedcba9876543210` });
    const wentIn = { ...fresh, importedBefore: "2026-12-17T10:00:00.000Z" };
    stubStore({
      "POST /api/import/results?dryRun=false": [
        refusal(409, { title: "The lots changed since the preview", preview: fresh }),
        refusal(409, { title: "This file was imported on 2026-12-17T10:00:00.000Z", preview: wentIn }),
        refusal(409, { title: "This file was imported before" }),
        refusal(409, { title: "Changed", preview: { previewTag: "x" } }),
        problem(422, "2 rows cannot be read", [{ field: "line 3", message: "Current price: abc is not a price" }]),
      ],
    });
    expect(await applyResults(report(), PREVIEW.previewTag)).toEqual({ kind: "changed", preview: fresh });
    expect(await applyResults(report(), PREVIEW.previewTag)).toEqual({ kind: "importedBefore", preview: wentIn });
    const before = await applyResults(report(), PREVIEW.previewTag);
    expect(before.kind === "failed" && before.failure.message).toBe("Could not apply the report: This file was imported before. Nothing was changed.");
    // A preview of the wrong shape is no preview to show.
    expect((await applyResults(report(), PREVIEW.previewTag)).kind).toBe("failed");
    const faults = await applyResults(report(), PREVIEW.previewTag);
    expect(faults.kind === "failed" && faults.failure.errors).toEqual([{ field: "line 3", message: "Current price: abc is not a price" }]);
  });

  it("a new mapping is added to the saved list and the whole list put back", async () => {
    const saved = { ...MAPPING, name: "Estate sales", header: ["Item", "Price"], platform: null, columns: { ...MAPPING.columns, lotNumber: null, title: "Item", price: "Price" } };
    const { fetchStub } = stubStore({
      "GET /api/import/mappings": json({ mappings: [saved] }),
      "PUT /api/import/mappings": json({ mappings: [saved, MAPPING] }),
    });
    expect(await addMapping(MAPPING)).toEqual({ ok: true, value: [saved, MAPPING], index: 1 });
    const [, init] = fetchStub.mock.calls[1];
    expect(init?.headers).toEqual({ "Content-Type": "application/json" });
    expect(JSON.parse(init?.body as string)).toEqual({ mappings: [saved, MAPPING] });
  });

  it("a list the store refuses names the new mapping's place; a list that cannot be read is not written", async () => {
    stubStore({
      "GET /api/import/mappings": json({ mappings: [] }),
      "PUT /api/import/mappings": problem(422, "The mappings have faults.", [{ field: "mappings[0].columns.price", message: "is missing" }]),
    });
    const refused = await addMapping(MAPPING);
    expect(refused.index).toBe(0);
    expect(!refused.ok && refused.failure.errors).toEqual([{ field: "mappings[0].columns.price", message: "is missing" }]);

    const { sent } = stubStore({ "GET /api/import/mappings": json({ mappings: "none" }) });
    expect((await addMapping(MAPPING)).ok).toBe(false);
    expect(sent().map((call) => call.request)).toEqual(["GET /api/import/mappings"]);
  });
});

describe("a preview's shape", () => {
  it.each<[string, boolean, unknown]>([
    ["the store's preview", true, PREVIEW],
    ["an applied one, imported before", true, { ...PREVIEW, applied: true, importedBefore: "2026-12-17T10:00:00.000Z" }],
    ["an outcome the page does not know", true, previewOf([{ ...SOLD_ROW, outcome: "REFUNDED" }])],
    ["no tag", false, { ...PREVIEW, previewTag: undefined }],
    ["a count missing", false, { ...PREVIEW, counts: { ...PREVIEW.counts, faults: undefined } }],
    ["a change that is no from and to", false, previewOf([{ ...SOLD_ROW, changes: { status: "SOLD" } as never }])],
    ["a change to an object", false, previewOf([{ ...SOLD_ROW, changes: { status: { from: null, to: { a: 1 } } } as never }])],
    ["a row without its line", false, previewOf([{ ...SOLD_ROW, line: undefined } as never])],
  ])("%s: accepted %s", (_, accepted, answer) => {
    expect(isResultsPreview(answer)).toBe(accepted);
  });
});
