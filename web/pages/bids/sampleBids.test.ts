import { describe, expect, it } from "vitest";
import { buildSampleBids } from "./sampleBids";

describe("buildSampleBids", () => {
  it("places the five bids newest first at fixed offsets before now, as UTC text with milliseconds", () => {
    const now = Date.UTC(2026, 1, 9, 12, 0, 0, 123);
    expect(buildSampleBids(now).map((bid) => [bid.id, bid.bidAt])).toEqual([
      ["1", "2026-02-09T12:00:00.123Z"],
      ["2", "2026-02-09T11:55:00.123Z"],
      ["3", "2026-02-09T11:00:00.123Z"],
      ["4", "2026-02-09T10:00:00.123Z"],
      ["5", "2026-02-08T12:00:00.123Z"],
    ]);
  });
});
