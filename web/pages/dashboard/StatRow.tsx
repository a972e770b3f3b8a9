import { formatCurrency, type AuctionStats, type StorePlatform } from "../../domain";
import { Activity, DollarSign, Gavel, Target } from "../../ui/icons";
import { StatCard } from "./StatCard";

export interface StatRowProps {
  stats: AuctionStats<StorePlatform>;
}

/** The four headline figures; only live lots set a card's beam running. */
export function StatRow({ stats }: StatRowProps) {
  return (
    <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-4 gap-4 mb-8">
      <StatCard
        title="Active Lots"
        value={stats.activeLots}
        icon={Gavel}
        trend="Live auctions"
        color="text-status-live"
        isLive={stats.activeLots > 0}
      />
      <StatCard
        title="Today's Bids"
        value={stats.bidsToday}
        icon={Activity}
        trend={`${stats.lotsCreatedToday} lots created`}
        color="text-nv-yellow"
      />
      <StatCard
        title="Total Revenue"
        value={formatCurrency(stats.totalRevenue)}
        icon={DollarSign}
        trend={`Avg ${formatCurrency(stats.averageSalePrice)}`}
        color="text-success"
      />
      <StatCard
        title="Total Sold"
        value={stats.totalSold}
        icon={Target}
        trend={`${stats.totalNoSale} no sale`}
        color="text-status-sold"
      />
    </div>
  );
}
