import { describe, expect, it } from "vitest";
import type { Lot } from "../../domain";
import { buildSampleScheduledLots } from "./sampleScheduledLots";
import { formatStartTime, isSameLocalDate, lotsOfDay, startsWithinTheHour, upcomingLots } from "./scheduledLots";

const HOUR = 3_600_000;
const NOW = new Date(2026, 1, 9, 15, 0).getTime();

function lot(id: string, scheduledAt: string | undefined): Lot {
  return {
    id,
    lotId: `AL-${id}`,
    platform: "WHATNOT",
    title: `Lot ${id}`,
    itemCount: 1,
    startingPrice: 10,
    bidCount: 0,
    status: "SCHEDULED",
    scheduledAt,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
  };
}

const at = (ms: number) => new Date(ms).toISOString();
const ids = (lots: readonly Lot[]) => lots.map((entry) => entry.id);

describe("lotsOfDay", () => {
  // The tests run in Asia/Kolkata (UTC+5:30).
  const lots = [
    lot("late-utc", "2026-02-09T20:00:00.000Z"), // 10 February, 01:30 local
    lot("a", "2026-02-10T09:00:00.000Z"),
    lot("local", "2026-02-10T08:00"), // no offset: local time
    lot("none", undefined),
    lot("bad", "not a date"),
    lot("march", "2026-03-10T09:00:00.000Z"),
  ];

  it("places lots by their local date, in source order", () => {
    expect(ids(lotsOfDay(lots, 2026, 1, 10))).toEqual(["late-utc", "a", "local"]);
    expect(ids(lotsOfDay(lots, 2026, 1, 9))).toEqual([]);
    expect(ids(lotsOfDay(lots, 2026, 2, 10))).toEqual(["march"]);
  });

  it("places a lot without a start, or with one that is not a date, nowhere", () => {
    const placed = Array.from({ length: 28 }, (_, day) => lotsOfDay(lots, 2026, 1, day + 1)).flat();
    expect(ids(placed)).not.toContain("none");
    expect(ids(placed)).not.toContain("bad");
  });
});

describe("upcomingLots", () => {
  it("leaves out lots that have started, lots starting exactly now and lots without a valid start", () => {
    const lots = [lot("past", at(NOW - 1)), lot("now", at(NOW)), lot("none", undefined), lot("bad", "soon"), lot("next", at(NOW + 1))];
    expect(ids(upcomingLots(lots, NOW))).toEqual(["next"]);
  });

  it("of seven future lots gives the five soonest, soonest first", () => {
    const offsets = [7, 3, 5, 1, 6, 2, 4];
    const lots = offsets.map((hours) => lot(`in-${hours}h`, at(NOW + hours * HOUR)));
    expect(ids(upcomingLots(lots, NOW))).toEqual(["in-1h", "in-2h", "in-3h", "in-4h", "in-5h"]);
  });

  it("keeps the source order of lots starting at the same time", () => {
    const lots = [lot("second", at(NOW + 2 * HOUR)), lot("tie-a", at(NOW + HOUR)), lot("tie-b", at(NOW + HOUR))];
    expect(ids(upcomingLots(lots, NOW))).toEqual(["tie-a", "tie-b", "second"]);
  });

  it("shows the three sample lots in their order", () => {
    expect(ids(upcomingLots(buildSampleScheduledLots(NOW), NOW))).toEqual(["1", "2", "3"]);
  });
});

describe("startsWithinTheHour", () => {
  it.each([
    ["exactly an hour ahead carries no beam", HOUR, false],
    ["a millisecond sooner does", HOUR - 1, true],
    ["a lot a day ahead does not", 24 * HOUR, false],
  ])("%s", (_name, startsIn, expected) => {
    expect(startsWithinTheHour(lot("x", at(NOW + startsIn)), NOW)).toBe(expected);
  });

  it("the first sample lot, built an hour ahead, gets its beam once a moment has passed", () => {
    const [first] = buildSampleScheduledLots(NOW);
    expect(startsWithinTheHour(first, NOW)).toBe(false);
    expect(startsWithinTheHour(first, NOW + 1)).toBe(true);
  });
});

describe("sample scheduled lots", () => {
  it("lie one hour, one day and two days ahead, stamped now, as UTC text with milliseconds", () => {
    const now = Date.UTC(2026, 1, 9, 10, 0, 0, 5);
    const samples = buildSampleScheduledLots(now);
    expect(samples.map((sample) => [sample.title, sample.scheduledAt])).toEqual([
      ["Mixed Electronics Pallet", "2026-02-09T11:00:00.005Z"],
      ["Premium Apple Products", "2026-02-10T10:00:00.005Z"],
      ["Gaming Console Bundle", "2026-02-11T10:00:00.005Z"],
    ]);
    expect(samples.every((sample) => sample.createdAt === "2026-02-09T10:00:00.005Z" && sample.updatedAt === sample.createdAt)).toBe(true);
  });
});

describe("start time", () => {
  it("is written on the local 12-hour clock", () => {
    expect(formatStartTime(Date.UTC(2026, 1, 9, 9, 35))).toBe("3:05 PM");
  });

  it("counts as today only on the same local date", () => {
    const afternoon = new Date(2026, 1, 9, 15, 5);
    expect(isSameLocalDate(new Date(2026, 1, 9, 23, 59), afternoon)).toBe(true);
    expect(isSameLocalDate(new Date(2026, 1, 10, 0, 0), afternoon)).toBe(false);
    expect(isSameLocalDate(new Date(2025, 1, 9, 15, 5), afternoon)).toBe(false);
  });
});
