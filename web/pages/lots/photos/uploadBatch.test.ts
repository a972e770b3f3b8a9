import { describe, expect, it } from "vitest";
import { batchPercent, roomRefusal } from "./uploadBatch";

describe("room for photos", () => {
  it.each<[number, number, string | null]>([
    [24, 0, null],
    [3, 21, null],
    [1, 23, null],
    [25, 0, "This lot has room for 24 more photos (24 at most), and 25 were chosen. Nothing was sent: choose fewer."],
    [2, 23, "This lot has room for 1 more photo (24 at most), and 2 were chosen. Nothing was sent: choose fewer."],
    [1, 24, "This lot already has 24 photos, the most it can hold. Delete some to add others."],
  ])("%i chosen for a lot with %i", (chosen, held, refusal) => {
    expect(roomRefusal(chosen, held)).toBe(refusal);
  });
});

describe("batch progress", () => {
  it.each<[string, number[], number, number, number]>([
    ["nothing sent yet", [100, 300], 0, 0, 0],
    ["half the first of two equal files", [100, 100], 0, 0.5, 22],
    ["the first sent, the server still working on it", [100, 100], 0, 1, 45],
    ["the first answered", [100, 100], 1, 0, 50],
    ["a large second file weighs more", [100, 300], 1, 0.5, 58],
    ["all answered", [100, 300], 2, 0, 100],
    ["empty files still count", [0, 0], 1, 0, 50],
  ])("%s", (_case, sizes, done, sent, percent) => {
    expect(batchPercent(sizes, done, sent)).toBe(percent);
  });
});
