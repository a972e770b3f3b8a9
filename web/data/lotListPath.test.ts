import { describe, expect, it } from "vitest";
import { lotListPath } from "./lotListPath";

describe("lotListPath", () => {
  it.each([
    ["ALL", "ALL", "/api/lots?"],
    ["LIVE", "ALL", "/api/lots?status=LIVE"],
    ["ALL", "HIBID", "/api/lots?platform=HIBID"],
    ["LIVE", "HIBID", "/api/lots?status=LIVE&platform=HIBID"],
    ["NO_SALE", "PELLORA", "/api/lots?status=NO_SALE&platform=PELLORA"],
    ["SCHEDULED", "ALL", "/api/lots?status=SCHEDULED"],
  ] as const)("status %s, platform %s -> %s", (status, platform, expected) => {
    expect(lotListPath(status, platform)).toBe(expected);
  });
});
