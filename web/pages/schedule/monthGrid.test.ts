import { describe, expect, it } from "vitest";
import { monthGrid, monthHeading, shiftMonth, todayInMonth } from "./monthGrid";

const rows = <T,>(cells: T[]) => Array.from({ length: Math.ceil(cells.length / 7) }, (_, row) => cells.slice(row * 7, row * 7 + 7));

describe("monthGrid", () => {
  it.each([
    ["February 2026 starts on a Sunday", 2026, 1, 0, 28, 4],
    ["August 2026 starts on a Saturday", 2026, 7, 6, 31, 6],
    ["February 2028 is a leap month starting on a Tuesday", 2028, 1, 2, 29, 5],
    ["February 2100 is no leap month", 2100, 1, 1, 28, 5],
    ["December 2025 has 31 days", 2025, 11, 1, 31, 5],
  ])("%s", (_name, year, month, leading, days, rowCount) => {
    const cells = monthGrid(year, month);
    expect(cells.slice(0, leading).every((cell) => cell === null)).toBe(true);
    expect(cells.slice(leading)).toEqual(Array.from({ length: days }, (_, index) => index + 1));
    expect(cells).toHaveLength(leading + days);
    expect(rows(cells)).toHaveLength(rowCount);
  });

  it("February 2026 fills exactly four rows; August 2026 ends with a row of two", () => {
    expect(rows(monthGrid(2026, 1)).map((row) => row.length)).toEqual([7, 7, 7, 7]);
    const august = monthGrid(2026, 7);
    expect(august).toHaveLength(37);
    expect(rows(august).at(-1)).toEqual([30, 31]);
  });
});

describe("shiftMonth", () => {
  it.each([
    ["back from January rolls into December of the year before", new Date(2026, 0, 15), -1, "December 2025"],
    ["on from December rolls into January of the year after", new Date(2025, 11, 31), 1, "January 2026"],
    ["on from 31 January is February, not March", new Date(2026, 0, 31, 23, 30), 1, "February 2026"],
    ["back from 31 March is February", new Date(2026, 2, 31), -1, "February 2026"],
  ])("%s", (_name, viewed, delta, heading) => {
    const shifted = shiftMonth(viewed, delta);
    expect(monthHeading(shifted)).toBe(heading);
    expect(shifted.getDate()).toBe(1);
  });
});

describe("todayInMonth", () => {
  const now = new Date(2026, 1, 9, 15, 5);
  it.each([
    ["the current month marks today's day", new Date(2026, 1, 1), 9],
    ["another month marks nothing, even with that day number", new Date(2026, 2, 1), null],
    ["the same month of another year marks nothing", new Date(2025, 1, 9), null],
  ])("%s", (_name, viewed, expected) => {
    expect(todayInMonth(viewed, now)).toBe(expected);
  });
});
