export interface BreakdownEntry<K extends string> {
  key: K;
  count: number;
  /** Share of the total, unrounded, in percent. */
  percent: number;
}

/**
 * One entry per value of `order`. The total counts every key of the map, even
 * keys outside `order`, so such keys shrink the shown bars; an all-zero map
 * divides by 1 and leaves every bar empty.
 */
export function breakdownEntries<K extends string>(
  counts: Readonly<Record<string, number>>,
  order: readonly K[],
): BreakdownEntry<K>[] {
  const sum = Object.values(counts).reduce((total, count) => total + count, 0);
  const total = sum === 0 ? 1 : sum;
  return order.map((key) => {
    const count = Object.hasOwn(counts, key) ? counts[key] : 0;
    return { key, count, percent: (count / total) * 100 };
  });
}
