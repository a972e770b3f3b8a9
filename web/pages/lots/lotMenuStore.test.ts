import { describe, expect, it } from "vitest";
import { lotMenuItems } from "./lotMenu";

describe("lotMenuItems in store mode", () => {
  it.each([
    ["DRAFT", ["view", "edit", "start", "delete"]],
    ["SCHEDULED", ["view", "edit", "start", "delete"]],
    ["LIVE", ["view", "edit", "bid", "end", "delete"]],
    ["ENDED", ["view", "edit", "sell", "delete"]],
    ["SOLD", ["view", "edit", "delete"]],
    ["NO_SALE", ["view", "edit", "delete"]],
  ])("a %s lot offers %j", (status, expected) => {
    expect(lotMenuItems(status, "store").map((item) => item.action)).toEqual(expected);
  });
});
