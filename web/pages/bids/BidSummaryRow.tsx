import { formatCurrency, type Bid, type StorePlatform } from "../../domain";
import { ArrowUpRight, DollarSign, TrendingUp, Trophy } from "../../ui/icons";
import { BidSummaryCard } from "./BidSummaryCard";
import { summarizeBids } from "./bidFilter";

/** Figures over every bid of the source list, whatever the filters show. */
export function BidSummaryRow({ bids }: { bids: readonly Bid<StorePlatform>[] }) {
  const summary = summarizeBids(bids);
  return (
    <div className="grid grid-cols-2 md:grid-cols-4 gap-4 mb-6">
      <BidSummaryCard title="Total Bids" value={summary.total} icon={DollarSign} />
      <BidSummaryCard title="Winning Bids" value={summary.winning} icon={Trophy} color="text-success" />
      <BidSummaryCard title="Auto Bids" value={summary.auto} icon={TrendingUp} color="text-info" />
      <BidSummaryCard title="Highest Bid" value={formatCurrency(summary.highest)} icon={ArrowUpRight} color="text-nv-yellow" />
    </div>
  );
}
