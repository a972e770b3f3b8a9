import { describe, expect, it } from "vitest";
import { serializeCreateLotRequest, type CreateLotRequest } from "./createLotRequest";

describe("serializeCreateLotRequest", () => {
  it("writes the keys in their fixed order whatever order the object was built in", () => {
    const request = {
      scheduledAt: "2026-02-10T18:30",
      reservePrice: 500,
      startingPrice: 100,
      platform: "HIBID",
      description: "",
      title: "Coins",
    } satisfies CreateLotRequest;
    expect(serializeCreateLotRequest(request)).toBe(
      '{"title":"Coins","description":"","platform":"HIBID","startingPrice":100,"reservePrice":500,"scheduledAt":"2026-02-10T18:30"}',
    );
  });

  it("leaves absent keys out of the text altogether", () => {
    const request: CreateLotRequest = { title: "Coins", description: "Old", platform: "OTHER", startingPrice: 0 };
    expect(serializeCreateLotRequest(request)).toBe(
      '{"title":"Coins","description":"Old","platform":"OTHER","startingPrice":0}',
    );
  });
});
