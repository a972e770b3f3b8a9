// The month calendar, all in local time.

export const WEEKDAY_NAMES = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;

export const MONTH_NAMES = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;

/** A calendar cell: a day of the month, or `null` for a blank before the 1st. */
export type CalendarCell = number | null;

/**
 * Blank cells up to the weekday of the 1st (Sunday first), then the days
 * 1 to the last. Nothing follows the last day, so the final row may be short.
 */
export function monthGrid(year: number, month: number): CalendarCell[] {
  const leading = new Date(year, month, 1).getDay();
  // Day 0 of the next month is the last day of this one.
  const lastDay = new Date(year, month + 1, 0).getDate();
  return [
    ...Array.from({ length: leading }, () => null),
    ...Array.from({ length: lastDay }, (_, index) => index + 1),
  ];
}

/**
 * The 1st of the month `delta` months away. Starting from the 1st keeps
 * month ends from skipping a month (31 January plus one month is not March).
 */
export function shiftMonth(viewed: Date, delta: number): Date {
  return new Date(viewed.getFullYear(), viewed.getMonth() + delta, 1);
}

export function monthHeading(viewed: Date): string {
  return `${MONTH_NAMES[viewed.getMonth()]} ${viewed.getFullYear()}`;
}

/** Today's day of the month when the viewed month is the current one, else `null`. */
export function todayInMonth(viewed: Date, now: Date): number | null {
  return viewed.getFullYear() === now.getFullYear() && viewed.getMonth() === now.getMonth() ? now.getDate() : null;
}
