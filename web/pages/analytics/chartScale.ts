/** The largest value, floored at 1 so that all-zero data divides by 1, not 0. */
export function scaleMaximum(values: readonly number[]): number {
  return values.reduce((largest, value) => Math.max(largest, value), 1);
}

/** `value` as a percentage of `maximum`. */
export function shareOf(value: number, maximum: number): number {
  return (value / maximum) * 100;
}

export interface Trend {
  rising: boolean;
  /** The size of the change, e.g. "1.2%" for -1.2. */
  text: string;
}

/** Only a change above 0 rises; 0 reads as falling. */
export function trendOf(change: number): Trend {
  return { rising: change > 0, text: `${Math.abs(change)}%` };
}
