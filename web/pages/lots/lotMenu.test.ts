import { describe, expect, it } from "vitest";
import { lotMenuItems } from "./lotMenu";

describe("lotMenuItems", () => {
  it.each([
    ["DRAFT", ["view", "edit", "delete"]],
    ["SCHEDULED", ["view", "edit", "start", "delete"]],
    ["LIVE", ["view", "edit", "end", "delete"]],
    ["ENDED", ["view", "edit", "delete"]],
    ["SOLD", ["view", "edit", "delete"]],
    ["NO_SALE", ["view", "edit", "delete"]],
    ["ACTIVE", ["view", "edit", "delete"]],
  ])("a %s lot offers %j", (status, expected) => {
    expect(lotMenuItems(status).map((item) => item.action)).toEqual(expected);
  });

  it("labels and colours the items, every text beginning with a space", () => {
    const all = [...lotMenuItems("SCHEDULED"), ...lotMenuItems("LIVE")];
    const byAction = Object.fromEntries(all.map((item) => [item.action, [item.text, item.colour]]));
    expect(byAction).toEqual({
      view: [" View", "text-text-secondary hover:text-text-primary"],
      edit: [" Edit", "text-text-secondary hover:text-text-primary"],
      start: [" Start", "text-success"],
      end: [" End", "text-warning"],
      delete: [" Delete", "text-error"],
    });
  });
});
