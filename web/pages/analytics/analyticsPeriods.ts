// The periods the page's selector offers.

export type AnalyticsRange = "7d" | "30d" | "90d";

export const ANALYTICS_RANGES: readonly { value: AnalyticsRange; text: string }[] = [
  { value: "7d", text: "7 Days" },
  { value: "30d", text: "30 Days" },
  { value: "90d", text: "90 Days" },
];

/** The days each period choice covers, as the store is asked for them. */
export const RANGE_DAYS: Readonly<Record<AnalyticsRange, number>> = { "7d": 7, "30d": 30, "90d": 90 };
