import { describe, expect, it } from "vitest";
import { storeLot } from "../../testing/storeRecords";
import { EMPTY_LOT_FORM_FIELDS } from "./lotForm";
import { buildStoreCreateRequest, fieldsFromLot, lotChanges, onlyBasicsEditable, toLocalInput } from "./storeLotForm";

// TZ is Asia/Kolkata (UTC+5:30) in the test run.
const LOT = storeLot("1", {
  title: "Coins",
  description: "Old coins",
  platform: "HIBID",
  startingPrice: 12.5,
  reservePrice: 40,
  scheduledAt: "2026-12-20T09:00:00.000Z",
  itemCount: 3,
});

describe("lot form", () => {
  it("fills in from a lot, times in local form", () => {
    expect(fieldsFromLot(LOT)).toEqual({
      title: "Coins",
      description: "Old coins",
      platform: "HIBID",
      startingPrice: "12.5",
      reservePrice: "40",
      scheduledAt: "2026-12-20T14:30",
      itemCount: "3",
    });
    expect(fieldsFromLot(storeLot("2"))).toMatchObject({ description: "", reservePrice: "", scheduledAt: "" });
  });

  it.each([
    ["2026-12-20T09:00:00.000Z", "2026-12-20T14:30"],
    ["2026-12-31T18:45:59.999Z", "2027-01-01T00:15"],
    ["", ""],
    ["not a time", ""],
    [undefined, ""],
  ])("toLocalInput(%j) is %j", (iso, expected) => {
    expect(toLocalInput(iso)).toBe(expected);
  });

  it.each<[string, Partial<typeof EMPTY_LOT_FORM_FIELDS>, object]>([
    ["nothing changed sends nothing", {}, {}],
    ["a new title", { title: "Gold coins" }, { title: "Gold coins" }],
    ["an emptied description is cleared", { description: "" }, { description: null }],
    ["an emptied reserve is cleared", { reservePrice: "" }, { reservePrice: null }],
    ["an emptied date is cleared", { scheduledAt: "" }, { scheduledAt: null }],
    ["a new date goes as the field gives it", { scheduledAt: "2026-12-21T10:00" }, { scheduledAt: "2026-12-21T10:00" }],
    ["prices and platform", { startingPrice: "15", reservePrice: "50.25", platform: "OTHER" }, { startingPrice: 15, reservePrice: 50.25, platform: "OTHER" }],
    ["the same price typed differently is no change", { startingPrice: "12.50" }, {}],
    ["a new item count", { itemCount: "4" }, { itemCount: 4 }],
    ["an emptied item count is left alone", { itemCount: "" }, {}],
  ])("edit: %s", (_case, typed, expected) => {
    expect(lotChanges(LOT, { ...fieldsFromLot(LOT), ...typed })).toEqual(expected);
  });

  it("gives a draft without description or date only what was typed", () => {
    const draft = storeLot("2", { description: "" });
    expect(lotChanges(draft, { ...fieldsFromLot(draft), scheduledAt: "2026-12-24T08:00" })).toEqual({
      scheduledAt: "2026-12-24T08:00",
    });
  });

  it.each([
    ["3", { itemCount: 3 }],
    ["", {}],
    ["2.5", {}],
  ])("the create request takes item count %j as %j", (itemCount, expected) => {
    const request = buildStoreCreateRequest({ ...EMPTY_LOT_FORM_FIELDS, title: "T", startingPrice: "5", itemCount });
    expect(request).toEqual({ title: "T", description: "", platform: "WHATNOT", startingPrice: 5, ...expected });
  });

  it.each([
    ["DRAFT", false],
    ["SCHEDULED", false],
    ["LIVE", true],
    ["ENDED", true],
    ["SOLD", true],
    ["NO_SALE", true],
  ] as const)("a %s lot changes only its basics: %s", (status, expected) => {
    expect(onlyBasicsEditable(status)).toBe(expected);
  });
});
