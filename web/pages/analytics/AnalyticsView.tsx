import { Card } from "../../ui";
import { Calendar, ChartColumn, DollarSign, Gavel, Target, TrendingUp } from "../../ui/icons";
import type { AnalyticsModel } from "./analyticsModel";
import { MetricCard } from "./MetricCard";
import { PlatformPerformanceBars } from "./PlatformPerformanceBars";
import { RevenueBarChart } from "./RevenueBarChart";
import { TotalTile } from "./TotalTile";

/** The metric cards, the revenue trend, the platform bars and the totals row. */
export function AnalyticsView({ model }: { model: AnalyticsModel }) {
  return (
    <>
      <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-4 gap-4 mb-8">
        <MetricCard title="Total Revenue" {...model.revenue} icon={DollarSign} color="text-success" />
        <MetricCard title="Lots Sold" {...model.lotsSold} icon={Gavel} color="text-nv-yellow" />
        <MetricCard title="Conversion Rate" {...model.conversionRate} icon={Target} color="text-info" />
        <MetricCard title="Avg Bids/Lot" {...model.bidsPerLot} icon={TrendingUp} color="text-warning" />
      </div>

      <div className="grid grid-cols-1 lg:grid-cols-2 gap-6 mb-8">
        <Card className="p-6">
          <div className="flex items-center justify-between mb-6">
            <div className="flex items-center gap-2">
              <ChartColumn className="h-5 w-5 text-nv-yellow" />
              <h2 className="text-lg font-semibold text-text-primary">Revenue Trend</h2>
            </div>
            <span className="text-text-muted text-sm">{model.trendCaption}</span>
          </div>
          <RevenueBarChart data={model.trend} />
        </Card>
        <Card className="p-6">
          <div className="flex items-center gap-2 mb-6">
            <Target className="h-5 w-5 text-nv-yellow" />
            <h2 className="text-lg font-semibold text-text-primary">Platform Performance</h2>
          </div>
          <PlatformPerformanceBars data={model.platforms} />
        </Card>
      </div>

      <div className="grid grid-cols-2 md:grid-cols-4 gap-4">
        <TotalTile icon={Calendar} iconColor="text-nv-yellow" caption="Avg Auction Duration" value={model.totals.averageDuration} />
        <TotalTile icon={DollarSign} iconColor="text-success" caption="Avg Winning Bid" value={model.totals.averageWinningBid} />
        <TotalTile icon={Gavel} iconColor="text-info" caption="Total Lots Created" value={model.totals.lotsCreated} />
        <TotalTile icon={TrendingUp} iconColor="text-warning" caption="Total Bids" value={model.totals.bids} />
      </div>
    </>
  );
}
