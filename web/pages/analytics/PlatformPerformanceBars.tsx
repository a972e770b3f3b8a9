import { motion } from "../../ui/motion/elements";
import { SLIDE_IN_FROM_LEFT, barGrowth, mergeClasses, withDelay } from "../../ui";
import { platformLabel, formatCurrency, platformBadgeClasses, type Platform } from "../../domain";
import { scaleMaximum, shareOf } from "./chartScale";

export interface PlatformFigures {
  lots: number;
  revenue: number;
}

export function PlatformPerformanceBars({ data }: { data: Readonly<Partial<Record<Platform, PlatformFigures>>> }) {
  const rows = Object.entries(data) as [Platform, PlatformFigures][];
  const maximum = scaleMaximum(rows.map(([, figures]) => figures.revenue));
  return (
    <div className="space-y-4">
      {rows.map(([platform, figures], index) => (
        <motion.div key={platform} {...withDelay(SLIDE_IN_FROM_LEFT, 0.1 * index)}>
          <div className="flex items-center justify-between mb-2">
            <div className="flex items-center gap-2">
              <div className={mergeClasses("w-3 h-3 rounded-full", platformBadgeClasses(platform))} />
              <span className="text-text-primary font-medium">{platformLabel(platform) ?? ""}</span>
            </div>
            <div className="text-right">
              <span className="text-nv-yellow font-medium">{formatCurrency(figures.revenue)}</span>
              <span className="text-text-muted text-sm ml-2">({figures.lots} lots)</span>
            </div>
          </div>
          <div className="h-3 bg-bg-tertiary rounded-full overflow-hidden">
            <motion.div
              {...barGrowth(shareOf(figures.revenue, maximum), 0.2 + 0.1 * index)}
              className={mergeClasses("h-full rounded-full", platformBadgeClasses(platform))}
            />
          </div>
        </motion.div>
      ))}
    </div>
  );
}
