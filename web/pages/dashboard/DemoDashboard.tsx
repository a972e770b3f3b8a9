import { PLATFORM_ORDER } from "../../domain";
import { statsOrSamples, useCheckedStats } from "../../data/demo";
import { DashboardFigures } from "./DashboardFigures";
import { SAMPLE_STATS } from "./sampleStats";

/** The samples until (and unless) the backend gives statistics of the right shape. */
export function DemoDashboard() {
  return <DashboardFigures stats={statsOrSamples(useCheckedStats(), SAMPLE_STATS)} platformOrder={PLATFORM_ORDER} />;
}
