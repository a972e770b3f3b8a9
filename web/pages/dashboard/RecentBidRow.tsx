import { motion } from "../../ui/motion/elements";
import { SLIDE_IN_FROM_LEFT, mergeClasses } from "../../ui";
import { formatCurrency, formatDateTime, type Bid, type StorePlatform } from "../../domain";

export interface RecentBidRowProps {
  bid: Bid<StorePlatform>;
}

// Only a store's statistics list recent bids (the demo's samples have none):
// its muted lines take the grey that keeps its contrast.
export function RecentBidRow({ bid }: RecentBidRowProps) {
  return (
    <motion.div
      {...SLIDE_IN_FROM_LEFT}
      className="flex items-center justify-between py-3 border-b border-border last:border-0"
    >
      <div className="flex items-center gap-3">
        <div className={mergeClasses("w-2 h-2 rounded-full", bid.isWinning ? "bg-success" : "bg-text-muted")} />
        <div>
          <p className="text-text-primary font-medium text-sm">{bid.bidderName || bid.bidderId}</p>
          <p className="text-text-subtle text-xs">{bid.lotId}</p>
        </div>
      </div>
      <div className="text-right">
        <p className="text-nv-yellow font-medium">{formatCurrency(bid.amount)}</p>
        <p className="text-text-subtle text-xs">{formatDateTime(bid.bidAt)}</p>
      </div>
    </motion.div>
  );
}
