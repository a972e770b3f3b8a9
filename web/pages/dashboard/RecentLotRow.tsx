import { motion } from "../../ui/motion/elements";
import { SLIDE_IN_FROM_LEFT, mergeClasses } from "../../ui";
import {
  platformLabel,
  STATUS_LABELS,
  formatCurrency,
  platformBadgeClasses,
  statusBadgeClasses,
  type Lot,
  type StorePlatform,
} from "../../domain";

const BADGE = "px-2 py-0.5 rounded text-xs";

export interface RecentLotRowProps {
  lot: Lot<StorePlatform>;
}

// Only a store's statistics list recent lots (the demo's samples have none):
// its muted lines take the grey that keeps its contrast.
export function RecentLotRow({ lot }: RecentLotRowProps) {
  // A lot without bids yet is priced at its opening price.
  const price = lot.currentBid ? lot.currentBid : lot.startingPrice;
  return (
    <motion.div
      {...SLIDE_IN_FROM_LEFT}
      className="flex items-center justify-between py-3 border-b border-border last:border-0"
    >
      <div className="flex items-center gap-3">
        <div className={mergeClasses("w-2 h-2 rounded-full", statusBadgeClasses(lot.status))} />
        <div>
          <p className="text-text-primary font-medium text-sm">{lot.title}</p>
          <p className="text-text-subtle text-xs">{lot.lotId}</p>
        </div>
      </div>
      <div className="text-right">
        <p className="text-nv-yellow font-medium">{formatCurrency(price)}</p>
        {/* White after the colour map: white text on the tinted background. */}
        <div className="flex items-center gap-2">
          <span className={mergeClasses(BADGE, statusBadgeClasses(lot.status), "text-white")}>
            {STATUS_LABELS[lot.status]}
          </span>
          <span className={mergeClasses(BADGE, platformBadgeClasses(lot.platform), "text-white")}>
            {platformLabel(lot.platform)}
          </span>
        </div>
      </div>
    </motion.div>
  );
}
