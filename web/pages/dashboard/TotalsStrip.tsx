import { motion } from "../../ui/motion/elements";
import { FADE_IN, mergeClasses, withDelay } from "../../ui";
import { formatCurrency, type AuctionStats, type StorePlatform } from "../../domain";
import { saleRate } from "./saleRate";

export interface TotalsStripProps {
  stats: AuctionStats<StorePlatform>;
}

/** Four all-time totals, fading in after the panels above. */
export function TotalsStrip({ stats }: TotalsStripProps) {
  const tiles = [
    { label: "Total Lots", value: stats.totalLots, colour: "text-text-primary" },
    { label: "Total Bids", value: stats.totalBids, colour: "text-text-primary" },
    { label: "Sale Rate", value: saleRate(stats.totalSold, stats.totalNoSale), colour: "text-success" },
    { label: "Avg Sale", value: formatCurrency(stats.averageSalePrice), colour: "text-nv-yellow" },
  ];
  return (
    <motion.div {...withDelay(FADE_IN, 0.5)} className="grid grid-cols-2 md:grid-cols-4 gap-4">
      {tiles.map(({ label, value, colour }) => (
        <div key={label} className="bg-bg-card border border-border rounded-lg p-4 text-center">
          <p className="text-text-muted text-xs uppercase tracking-wider">{label}</p>
          <p className={mergeClasses("text-2xl font-bold mt-1", colour)}>{value}</p>
        </div>
      ))}
    </motion.div>
  );
}
