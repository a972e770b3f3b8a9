import { describe, expect, it } from "vitest";
import { formatCurrency } from "./formatCurrency";

describe("formatCurrency", () => {
  it.each([
    [45280.5, "$45,280.50"],
    [462.05, "$462.05"],
    [0, "$0.00"],
    [1200, "$1,200.00"],
    [45280, "$45,280.00"],
    [1234567.891, "$1,234,567.89"],
    [0.125, "$0.13"],
    [-0.125, "-$0.13"],
    [-1500, "-$1,500.00"],
  ])("%d shows as %s", (amount, expected) => {
    expect(formatCurrency(amount)).toBe(expected);
  });
});
