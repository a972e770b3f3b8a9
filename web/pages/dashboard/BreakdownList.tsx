import { motion } from "../../ui/motion/elements";
import { barGrowth, mergeClasses } from "../../ui";
import { breakdownEntries } from "./breakdown";

export interface BreakdownListProps<K extends string> {
  counts: Readonly<Record<string, number>>;
  order: readonly K[];
  labels: Readonly<Record<K, string>>;
  /** The badge colour lookup; its tinted background fills the bar. */
  colourOf: (key: K) => string;
}

/**
 * A labelled count and a bar per value. A bar grows from nothing when first
 * shown and moves from its current width when the figures change.
 */
export function BreakdownList<K extends string>({ counts, order, labels, colourOf }: BreakdownListProps<K>) {
  return (
    <div className="space-y-3">
      {breakdownEntries(counts, order).map(({ key, count, percent }) => (
        <div key={key}>
          <div className="flex justify-between text-sm mb-1">
            <span className="text-text-secondary">{labels[key]}</span>
            <span className="text-text-primary font-medium">{count}</span>
          </div>
          <div className="h-2 bg-bg-tertiary rounded-full overflow-hidden">
            <motion.div {...barGrowth(percent, 0.2)} className={mergeClasses("h-full rounded-full", colourOf(key))} />
          </div>
        </div>
      ))}
    </div>
  );
}
