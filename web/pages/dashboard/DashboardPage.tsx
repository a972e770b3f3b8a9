import { motion } from "../../ui/motion/elements";
import { Card, HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { statsOrSamples, useStats } from "../../data";
import { Clock, DollarSign, Gavel, Package, Users } from "../../ui/icons";
import { EmptyListPlaceholder } from "./EmptyListPlaceholder";
import { PanelTitle } from "./PanelTitle";
import { PlatformBreakdown } from "./PlatformBreakdown";
import { RecentBidRow } from "./RecentBidRow";
import { RecentLotRow } from "./RecentLotRow";
import { SAMPLE_STATS } from "./sampleStats";
import { StatRow } from "./StatRow";
import { StatusBreakdown } from "./StatusBreakdown";
import { TotalsStrip } from "./TotalsStrip";

/** The start screen: the state of the business at a glance. Read-only. */
export function DashboardPage() {
  const stats = statsOrSamples(useStats(), SAMPLE_STATS);

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.1)">
      <div className="relative z-10">
        <motion.div {...HEADER_ENTRANCE} className="mb-8">
          <h1 className="text-3xl font-bold text-text-primary">Dashboard</h1>
          <p className="text-text-secondary mt-1">Auction lot management and bidding overview</p>
        </motion.div>

        <StatRow stats={stats} />

        <div className="grid grid-cols-1 lg:grid-cols-3 gap-6 mb-8">
          <Card className="lg:col-span-2 p-6">
            <PanelTitle icon={Gavel} heading="Recent Auction Lots" line="Latest lots and their status" />
            <div className="overflow-auto max-h-48">
              {stats.recentLots.length > 0 ? (
                stats.recentLots.map((lot) => <RecentLotRow key={lot.id} lot={lot} />)
              ) : (
                <EmptyListPlaceholder icon={Package} text="No recent lots" />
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
            <PlatformBreakdown byPlatform={stats.byPlatform} />
          </Card>
          <Card className="lg:col-span-2 p-6">
            <PanelTitle icon={DollarSign} heading="Recent Bids" line="Latest bidding activity" />
            <div className="overflow-auto max-h-48">
              {stats.recentBids.length > 0 ? (
                stats.recentBids.map((bid) => <RecentBidRow key={bid.id} bid={bid} />)
              ) : (
                <EmptyListPlaceholder icon={DollarSign} text="No recent bids" />
              )}
            </div>
          </Card>
        </div>

        <TotalsStrip stats={stats} />
      </div>
    </SpotlightSurface>
  );
}
