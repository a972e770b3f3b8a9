import { useStats } from "../../data/demo";
import type { AnalyticsRange } from "./analyticsPeriods";
import { DEMO_ANALYTICS } from "./analyticsModel";
import { AnalyticsView } from "./AnalyticsView";

/** Fixed figures; only the period highlight follows the selector. */
export function DemoAnalytics({ range }: { range: AnalyticsRange }) {
  // Asked again on every change of period; the answer is not shown.
  useStats(range);
  return <AnalyticsView model={DEMO_ANALYTICS} />;
}
