import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { Card, HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { formatCurrency } from "../../domain";
import { useStats } from "../../data";
import { Calendar, ChartColumn, DollarSign, Gavel, Target, TrendingUp } from "../../ui/icons";
import { MetricCard } from "./MetricCard";
import { PeriodSelector } from "./PeriodSelector";
import { PlatformPerformanceBars } from "./PlatformPerformanceBars";
import { RevenueBarChart } from "./RevenueBarChart";
import { TotalTile } from "./TotalTile";
import {
  AVG_BIDS_PER_LOT,
  AVG_WINNING_BID,
  LOTS_SOLD,
  PLATFORM_PERFORMANCE,
  TOTAL_REVENUE,
  WEEKLY_REVENUE,
  type AnalyticsRange,
} from "./analyticsFigures";

const CHANGE_LABEL = "vs last period";

/** Performance figures. They are fixed; only the period highlight follows the selector. */
export function AnalyticsPage() {
  const [range, setRange] = useState<AnalyticsRange>("30d");
  // Asked again on every change of period; the answer is not shown.
  useStats(range);

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Analytics</h1>
          <p className="text-text-secondary mt-1">Performance insights and auction metrics</p>
        </div>
        <PeriodSelector value={range} onChange={setRange} />
      </motion.div>

      <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-4 gap-4 mb-8">
        <MetricCard title="Total Revenue" value={formatCurrency(TOTAL_REVENUE)} change={12.5} changeLabel={CHANGE_LABEL} icon={DollarSign} color="text-success" />
        <MetricCard title="Lots Sold" value={LOTS_SOLD} change={8.3} changeLabel={CHANGE_LABEL} icon={Gavel} color="text-nv-yellow" />
        <MetricCard title="Conversion Rate" value="87%" change={2.1} changeLabel={CHANGE_LABEL} icon={Target} color="text-info" />
        <MetricCard title="Avg Bids/Lot" value={AVG_BIDS_PER_LOT.toFixed(1)} change={-1.2} changeLabel={CHANGE_LABEL} icon={TrendingUp} color="text-warning" />
      </div>

      <div className="grid grid-cols-1 lg:grid-cols-2 gap-6 mb-8">
        <Card className="p-6">
          <div className="flex items-center justify-between mb-6">
            <div className="flex items-center gap-2">
              <ChartColumn className="h-5 w-5 text-nv-yellow" />
              <h2 className="text-lg font-semibold text-text-primary">Revenue Trend</h2>
            </div>
            <span className="text-text-muted text-sm">Last 4 weeks</span>
          </div>
          <RevenueBarChart data={WEEKLY_REVENUE} />
        </Card>
        <Card className="p-6">
          <div className="flex items-center gap-2 mb-6">
            <Target className="h-5 w-5 text-nv-yellow" />
            <h2 className="text-lg font-semibold text-text-primary">Platform Performance</h2>
          </div>
          <PlatformPerformanceBars data={PLATFORM_PERFORMANCE} />
        </Card>
      </div>

      <div className="grid grid-cols-2 md:grid-cols-4 gap-4">
        <TotalTile icon={Calendar} iconColor="text-nv-yellow" caption="Avg Auction Duration" value="2.3 days" />
        <TotalTile icon={DollarSign} iconColor="text-success" caption="Avg Winning Bid" value={formatCurrency(AVG_WINNING_BID)} />
        <TotalTile icon={Gavel} iconColor="text-info" caption="Total Lots Created" value="156" />
        <TotalTile icon={TrendingUp} iconColor="text-warning" caption="Total Bids" value="892" />
      </div>
    </SpotlightSurface>
  );
}
