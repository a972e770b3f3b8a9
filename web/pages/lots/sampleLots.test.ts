import { describe, expect, it } from "vitest";
import { buildSampleLots } from "./sampleLots";

describe("buildSampleLots", () => {
  it("dates the samples from the given instant: the live lot now, the scheduled one a day later", () => {
    const now = new Date("2026-02-09T10:15:30.250Z");
    const lots = buildSampleLots(now);
    expect(lots.map((lot) => [lot.id, lot.status, lot.scheduledAt])).toEqual([
      ["1", "LIVE", "2026-02-09T10:15:30.250Z"],
      ["2", "SCHEDULED", "2026-02-10T10:15:30.250Z"],
      ["3", "SOLD", undefined],
      ["4", "DRAFT", undefined],
    ]);
    for (const lot of lots) expect([lot.createdAt, lot.updatedAt]).toEqual([now.toISOString(), now.toISOString()]);
  });
});
