import { describe, expect, it } from "vitest";
import { serializeCreateLotRequest } from "../../data";
import { EMPTY_CREATE_LOT_FIELDS, buildCreateLotRequest, type CreateLotFields } from "./createLotForm";

const fields = (changes: Partial<CreateLotFields>): CreateLotFields => ({ ...EMPTY_CREATE_LOT_FIELDS, ...changes });

describe("buildCreateLotRequest", () => {
  it("a title and starting price alone send no reserve and no start time", () => {
    const request = buildCreateLotRequest(fields({ title: "Vintage Cameras", startingPrice: "25" }));
    expect(request).toEqual({ title: "Vintage Cameras", description: "", platform: "WHATNOT", startingPrice: 25 });
    expect(Object.keys(request)).toEqual(["title", "description", "platform", "startingPrice"]);
  });

  it.each([
    ["title only: an empty starting price reads as 0", { title: "T" }, { startingPrice: 0 }],
    ["a reserve of 0 is sent as 0", { title: "T", startingPrice: "10", reservePrice: "0" }, { reservePrice: 0 }],
    ["decimal prices", { title: "T", startingPrice: "12.34", reservePrice: "-5.5" }, { startingPrice: 12.34, reservePrice: -5.5 }],
    ["texts go untrimmed", { title: "  Lot  ", description: " Desc\n" }, { title: "  Lot  ", description: " Desc\n" }],
    ["the chosen platform", { title: "T", platform: "PELLORA" as const }, { platform: "PELLORA" }],
    ["a date-time as the field gives it", { title: "T", scheduledAt: "2026-03-01T14:30" }, { scheduledAt: "2026-03-01T14:30" }],
  ])("%s", (_case, changes, expected) => {
    expect(buildCreateLotRequest(fields(changes))).toMatchObject(expected);
  });

  it("an unreadable starting price goes as 0 and an unreadable reserve is left out", () => {
    const request = buildCreateLotRequest(fields({ title: "T", startingPrice: "abc", reservePrice: "abc" }));
    expect(request.startingPrice).toBe(0);
    expect(request).not.toHaveProperty("reservePrice");
  });

  it("serialises every key in its fixed order", () => {
    const request = buildCreateLotRequest({
      title: "T",
      description: "D",
      platform: "HIBID",
      startingPrice: "1",
      reservePrice: "2",
      scheduledAt: "2026-03-01T09:05",
    });
    expect(serializeCreateLotRequest(request)).toBe(
      '{"title":"T","description":"D","platform":"HIBID","startingPrice":1,"reservePrice":2,"scheduledAt":"2026-03-01T09:05"}',
    );
  });
});
