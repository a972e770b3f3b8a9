import { motion } from "../../ui/motion/elements";
import { barGrowth } from "../../ui";
import { formatCurrency } from "../../domain";
import { scaleMaximum, shareOf } from "./chartScale";

export interface ChartPoint {
  label: string;
  value: number;
}

/**
 * Bars on a common baseline above their labels. Each bar stands in a track
 * that takes the plot's height less the label line, so the largest value
 * reaches the top of the plot.
 */
export function RevenueBarChart({ data }: { data: readonly ChartPoint[] }) {
  const maximum = scaleMaximum(data.map((point) => point.value));
  return (
    <div className="flex items-end justify-between h-48 gap-2">
      {data.map((point, index) => (
        <div key={index} className="flex-1 flex flex-col items-center gap-2 h-full">
          <div className="relative flex-1 w-full">
            <motion.div
              {...barGrowth(shareOf(point.value, maximum), 0.1 * index, "height")}
              className="absolute bottom-0 inset-x-0 min-h-1 bg-gradient-to-t from-nv-yellow to-nv-yellow-light rounded-t-md cursor-pointer"
            >
              <motion.div
                initial={{ opacity: 0 }}
                whileHover={{ opacity: 1 }}
                className="absolute -top-8 left-1/2 -translate-x-1/2 bg-bg-card border border-border rounded px-2 py-1 text-xs text-nv-yellow whitespace-nowrap"
              >
                {formatCurrency(point.value)}
              </motion.div>
            </motion.div>
          </div>
          <span className="text-text-muted text-xs">{point.label}</span>
        </div>
      ))}
    </div>
  );
}
