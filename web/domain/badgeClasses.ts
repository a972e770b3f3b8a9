// The lookups take any string: the backend may send values outside the
// enumerations, and those still get a colour.

const ZINC = "bg-zinc-500/20 text-zinc-400 border-zinc-500/30";
const BLUE = "bg-blue-500/20 text-blue-400 border-blue-500/30";
const GREEN = "bg-green-500/20 text-green-400 border-green-500/30";
const EMERALD = "bg-emerald-500/20 text-emerald-400 border-emerald-500/30";
const RED = "bg-red-500/20 text-red-400 border-red-500/30";
const YELLOW = "bg-yellow-500/20 text-yellow-400 border-yellow-500/30";
const PURPLE = "bg-purple-500/20 text-purple-400 border-purple-500/30";
const ORANGE = "bg-orange-500/20 text-orange-400 border-orange-500/30";

const STATUS_BADGES: Readonly<Record<string, string>> = {
  DRAFT: ZINC,
  SCHEDULED: BLUE,
  ACTIVE: GREEN,
  LIVE: GREEN,
  COMPLETED: EMERALD,
  SOLD: EMERALD,
  UNSOLD: RED,
  CANCELLED: RED,
  PENDING: YELLOW,
};

const PLATFORM_BADGES: Readonly<Record<string, string>> = {
  WHATNOT: PURPLE,
  HIBID: BLUE,
  PROXIBID: ORANGE,
  EBAY: YELLOW,
  LIVEAUCTIONEERS: GREEN,
  OTHER: ZINC,
};

function lookUp(table: Readonly<Record<string, string>>, key: string): string {
  return Object.hasOwn(table, key) ? table[key] : ZINC;
}

export function statusBadgeClasses(status: string): string {
  return lookUp(STATUS_BADGES, status);
}

export function platformBadgeClasses(platform: string): string {
  return lookUp(PLATFORM_BADGES, platform);
}
