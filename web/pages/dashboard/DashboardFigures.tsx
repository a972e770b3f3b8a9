import type { ReactNode } from "react";
import { Card } from "../../ui";
import type { AuctionStats, StorePlatform } from "../../domain";
import { Clock, DollarSign, Gavel, Package, Users } from "../../ui/icons";
import { EmptyListPlaceholder } from "./EmptyListPlaceholder";
import { PanelTitle } from "./PanelTitle";
import { PlatformBreakdown } from "./PlatformBreakdown";
import { RecentBidRow } from "./RecentBidRow";
import { RecentLotRow } from "./RecentLotRow";
import { StatRow } from "./StatRow";
import { StatusBreakdown } from "./StatusBreakdown";
import { TotalsStrip } from "./TotalsStrip";

export interface DashboardFiguresProps<P extends StorePlatform> {
  stats: AuctionStats<P>;
  /** The platforms the mode knows, in its order, for the by-platform bars. */
  platformOrder: readonly P[];
  /** Shown under "No recent lots": the way to the first lot. */
  firstLotAction?: ReactNode;
}

// A longer list scrolls in its panel: focusable, so that the keyboard scrolls it too.
const SCROLLED_LIST = "overflow-auto max-h-48 focus:outline-none focus-visible:ring-2 focus-visible:ring-nv-yellow";

/** Every figure, list and bar of the dashboard, from one statistics record. */
export function DashboardFigures<P extends StorePlatform>({ stats, platformOrder, firstLotAction }: DashboardFiguresProps<P>) {
  return (
    <>
      <StatRow stats={stats} />

      <div className="grid grid-cols-1 lg:grid-cols-3 gap-6 mb-8">
        <Card className="lg:col-span-2 p-6">
          <PanelTitle icon={Gavel} heading="Recent Auction Lots" line="Latest lots and their status" />
          <div role="region" aria-label="Recent Auction Lots" tabIndex={0} className={SCROLLED_LIST}>
            {stats.recentLots.length > 0 ? (
              stats.recentLots.map((lot) => <RecentLotRow key={lot.id} lot={lot} />)
            ) : (
              <EmptyListPlaceholder icon={Package} text="No recent lots" action={firstLotAction} />
            )}
          </div>
        </Card>
        <Card className="p-6">
          <PanelTitle icon={Clock} heading="Lot Status" line="Breakdown by status" />
          <StatusBreakdown byStatus={stats.byStatus} />
        </Card>
      </div>

      <div className="grid grid-cols-1 lg:grid-cols-3 gap-6 mb-8">
        <Card className="p-6">
          <PanelTitle icon={Users} heading="Platforms" line="Distribution by platform" />
          <PlatformBreakdown byPlatform={stats.byPlatform} order={platformOrder} />
        </Card>
        <Card className="lg:col-span-2 p-6">
          <PanelTitle icon={DollarSign} heading="Recent Bids" line="Latest bidding activity" />
          <div role="region" aria-label="Recent Bids" tabIndex={0} className={SCROLLED_LIST}>
            {stats.recentBids.length > 0 ? (
              stats.recentBids.map((bid) => <RecentBidRow key={bid.id} bid={bid} />)
            ) : (
              <EmptyListPlaceholder icon={DollarSign} text="No recent bids" />
            )}
          </div>
        </Card>
      </div>

      <TotalsStrip stats={stats} />
    </>
  );
}
