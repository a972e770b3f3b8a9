import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { useInStoreMode } from "../../data";
import type { AnalyticsRange } from "./analyticsPeriods";
import { DemoAnalytics } from "./DemoAnalytics";
import { PeriodSelector } from "./PeriodSelector";
import { StoreAnalytics } from "./StoreAnalytics";

/** Performance figures for the chosen period: the store's own, or the demo's fixed ones. */
export function AnalyticsPage() {
  const [range, setRange] = useState<AnalyticsRange>("30d");
  const inStoreMode = useInStoreMode();

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Analytics</h1>
          <p className="text-text-secondary mt-1">Performance insights and auction metrics</p>
        </div>
        <PeriodSelector value={range} onChange={setRange} />
      </motion.div>

      {inStoreMode ? <StoreAnalytics range={range} /> : <DemoAnalytics range={range} />}
    </SpotlightSurface>
  );
}
