import { describe, expect, it } from "vitest";
import { draftFaults, draftMapping, guessDraft, savedListFaults, type MappingDraft } from "./mappingDraft";

const HEADER = ["Lot", "Hammer", "Buyer", "Sold On"];
const draft = (columns: Partial<MappingDraft["columns"]>, name = "Tri-County"): MappingDraft => ({
  name,
  platform: null,
  columns: { lotNumber: null, title: null, price: null, buyer: null, date: null, ...columns },
});

describe("the mapping form's checks", () => {
  it.each<[string, MappingDraft, Record<string, string>]>([
    ["lot number and price", draft({ lotNumber: 0, price: 1 }), {}],
    ["title and price", draft({ title: 0, price: 1 }), {}],
    ["neither lot number nor title", draft({ price: 1, buyer: 2 }), { "columns.lotNumber": "Choose the column of the lot number or the title." }],
    ["no price", draft({ lotNumber: 0 }), { "columns.price": "Choose the column of the price." }],
    [
      "a blank name and nothing chosen",
      draft({}, "   "),
      { name: "Give the mapping a name.", "columns.lotNumber": "Choose the column of the lot number or the title.", "columns.price": "Choose the column of the price." },
    ],
    ["a name over 100 characters", draft({ lotNumber: 0, price: 1 }, "x".repeat(101)), { name: "At most 100 characters." }],
    ["a name of 100 characters after trimming", draft({ lotNumber: 0, price: 1 }, ` ${"x".repeat(100)} `), {}],
  ])("%s", (_, given, faults) => {
    expect(draftFaults(given)).toEqual(faults);
  });
});

describe("the mapping sent", () => {
  it("names each role by its header cell, none as null, with the whole header and the trimmed name", () => {
    expect(draftMapping({ ...draft({ lotNumber: 0, price: 1, date: 3 }, "  Tri-County  "), platform: "HIBID" }, HEADER)).toEqual({
      name: "Tri-County",
      header: HEADER,
      platform: "HIBID",
      columns: { lotNumber: "Lot", title: null, price: "Hammer", buyer: null, date: "Sold On" },
    });
  });

  it.each<[string[], Partial<MappingDraft["columns"]>]>([
    [HEADER, { lotNumber: 0, price: 1, buyer: 2, date: 3 }],
    [["Lot Title", "Winning Bid", "Bidder"], { title: 0, price: 1, buyer: 2 }],
    [["Sale Lot", "Description", "Total", "Customer", "Date Sold"], { lotNumber: 0, title: 1, price: 2, buyer: 3, date: 4 }],
    [["Item", "Amount", "Item"], { title: 0, price: 1 }],
    [["Colour", "Size"], {}],
  ])("starts from a guess for %o", (header, columns) => {
    expect(guessDraft(header, "tri-county.csv")).toEqual(draft(columns, "tri-county"));
  });
});

describe("the store's faults of the saved list", () => {
  it("puts the new mapping's faults on the form's fields and says the others on lines of their own", () => {
    const faults = savedListFaults(
      [
        { field: "mappings[2].name", message: "is used twice" },
        { field: "mappings[2].columns.price", message: "names no cell of the header" },
        { field: "mappings[2].columns.price", message: "is missing" },
        { field: "mappings[2].header", message: "has two equal cells" },
        { field: "mappings[2]", message: "has the same header as mappings[0]" },
        { field: "mappings[0].name", message: "is blank" },
        { message: "The mappings have faults." },
      ],
      2,
    );
    expect(faults).toEqual({
      byField: { name: "is used twice", "columns.price": "names no cell of the header is missing" },
      others: ["header: has two equal cells", "has the same header as mappings[0]", "mappings[0].name: is blank", "The mappings have faults."],
    });
  });

  it("does not take another mapping's fields for the new one's", () => {
    expect(savedListFaults([{ field: "mappings[12].name", message: "is blank" }], 1)).toEqual({ byField: {}, others: ["mappings[12].name: is blank"] });
  });
});
