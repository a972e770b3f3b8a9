import type { Lot, StorePlatform } from "../../domain";

const HOUR = 3_600_000;

/** The start as epoch milliseconds; `null` when absent or not a date, and then the lot is placed nowhere. */
export function startTime(lot: Lot<StorePlatform>): number | null {
  if (!lot.scheduledAt) return null;
  const time = new Date(lot.scheduledAt).getTime();
  return Number.isNaN(time) ? null : time;
}

/** The lots starting on the given local date, in source order. */
export function lotsOfDay<L extends Lot<StorePlatform>>(lots: readonly L[], year: number, month: number, day: number): L[] {
  return lots.filter((lot) => {
    const time = startTime(lot);
    if (time === null) return false;
    const start = new Date(time);
    return start.getFullYear() === year && start.getMonth() === month && start.getDate() === day;
  });
}

/** The next lots to start after `now`, soonest first (equal times keep source order), at most `limit`. */
export function upcomingLots<L extends Lot<StorePlatform>>(lots: readonly L[], now: number, limit = 5): L[] {
  return lots
    .map((lot) => ({ lot, time: startTime(lot) }))
    .filter((entry): entry is { lot: L; time: number } => entry.time !== null && entry.time > now)
    .sort((a, b) => a.time - b.time)
    .slice(0, limit)
    .map((entry) => entry.lot);
}

/** Whether the lot starts in less than an hour from `now`. */
export function startsWithinTheHour(lot: Lot<StorePlatform>, now: number): boolean {
  const time = startTime(lot);
  return time !== null && time - now < HOUR;
}

export function isSameLocalDate(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** The local start time on the 12-hour clock, e.g. 3:05 PM. */
export function formatStartTime(time: number): string {
  return new Date(time).toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" });
}
