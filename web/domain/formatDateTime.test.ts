import { describe, expect, it } from "vitest";
import { formatDateTime } from "./formatDateTime";

// The test run pins TZ to Asia/Kolkata (UTC+05:30, no daylight saving), so
// UTC inputs and local wall-clock outputs differ by hours and minutes.

// The en-US locale data may join with a narrow no-break space before AM/PM.
const normaliseSpaces = (text: string) => text.replace(/[\u202f\u00a0]/g, " ");

describe("formatDateTime", () => {
  it("runs in a non-UTC zone", () => {
    expect(new Date("2026-02-09T00:00:00Z").getTimezoneOffset()).toBe(-330);
  });

  it.each([
    ["a UTC instant shows the local wall-clock time", "2026-02-09T09:35:00Z", "Feb 9, 2026, 03:05 PM"],
    ["milliseconds and seconds are dropped", "2026-02-09T09:35:59.999Z", "Feb 9, 2026, 03:05 PM"],
    ["an offset is honoured", "2026-02-09T15:05:00+05:30", "Feb 9, 2026, 03:05 PM"],
    ["a value without an offset is read as local time", "2026-02-09T15:05", "Feb 9, 2026, 03:05 PM"],
    ["the local date can differ from the UTC date", "2026-12-31T20:00:00Z", "Jan 1, 2027, 01:30 AM"],
    ["a morning hour is zero-padded", "2026-07-04T03:30:00Z", "Jul 4, 2026, 09:00 AM"],
  ])("%s", (_name, input, expected) => {
    expect(normaliseSpaces(formatDateTime(input))).toBe(expected);
  });
});
