import { describe, expect, it } from "vitest";
import { saleRate } from "./saleRate";

describe("saleRate", () => {
  it.each([
    [98, 14, "88%"], // 87.5: a half rounds up
    [23, 17, "58%"], // 57.5 exactly, though 23 / 40 * 100 computes to 57.4999…
    [1, 2, "33%"],
    [2, 1, "67%"],
    [5, 0, "100%"],
    [0, 9, "0%"],
    [0, 0, "0%"],
  ])("%i sold and %i not sold give %s", (sold, noSale, expected) => {
    expect(saleRate(sold, noSale)).toBe(expected);
  });
});
