import { describe, expect, it } from "vitest";
import { platformBadgeClasses, statusBadgeClasses } from "./badgeClasses";

const ZINC = "bg-zinc-500/20 text-zinc-400 border-zinc-500/30";

describe("statusBadgeClasses", () => {
  it.each([
    ["DRAFT", ZINC],
    ["SCHEDULED", "bg-blue-500/20 text-blue-400 border-blue-500/30"],
    ["ACTIVE", "bg-green-500/20 text-green-400 border-green-500/30"],
    ["LIVE", "bg-green-500/20 text-green-400 border-green-500/30"],
    ["COMPLETED", "bg-emerald-500/20 text-emerald-400 border-emerald-500/30"],
    ["SOLD", "bg-emerald-500/20 text-emerald-400 border-emerald-500/30"],
    ["UNSOLD", "bg-red-500/20 text-red-400 border-red-500/30"],
    ["CANCELLED", "bg-red-500/20 text-red-400 border-red-500/30"],
    ["PENDING", "bg-yellow-500/20 text-yellow-400 border-yellow-500/30"],
    ["ENDED", ZINC],
    ["NO_SALE", ZINC],
    ["live", ZINC],
    ["", ZINC],
    ["toString", ZINC],
  ])("%s", (status, expected) => {
    expect(statusBadgeClasses(status)).toBe(expected);
  });
});

describe("platformBadgeClasses", () => {
  it.each([
    ["WHATNOT", "bg-purple-500/20 text-purple-400 border-purple-500/30"],
    ["HIBID", "bg-blue-500/20 text-blue-400 border-blue-500/30"],
    ["PROXIBID", "bg-orange-500/20 text-orange-400 border-orange-500/30"],
    ["EBAY", "bg-yellow-500/20 text-yellow-400 border-yellow-500/30"],
    ["LIVEAUCTIONEERS", "bg-green-500/20 text-green-400 border-green-500/30"],
    ["OTHER", ZINC],
    ["PELLORA", ZINC],
    ["constructor", ZINC],
  ])("%s", (platform, expected) => {
    expect(platformBadgeClasses(platform)).toBe(expected);
  });
});
