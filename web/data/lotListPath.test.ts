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

  it.each([
    ["ALL", "ALL", "", "/api/lots?"],
    ["ALL", "ALL", "coin", "/api/lots?q=coin"],
    ["LIVE", "HIBID", "Coin", "/api/lots?status=LIVE&platform=HIBID&q=Coin"],
    ["ALL", "ALL", " a&b=c ", "/api/lots?q=+a%26b%3Dc+"],
    ["ALL", "OTHER", "café", "/api/lots?platform=OTHER&q=caf%C3%A9"],
  ] as const)("status %s, platform %s, search %j -> %s", (status, platform, search, expected) => {
    expect(lotListPath(status, platform, search)).toBe(expected);
  });
});
