import { StoreAnswerView } from "../../ui";
import { useStoreAnalytics } from "../../data/store";
import { AnalyticsView } from "./AnalyticsView";
import { RANGE_DAYS, type AnalyticsRange } from "./analyticsPeriods";
import { analyticsModel } from "./analyticsModel";

/** The store's figures for the period; the last ones stay on screen while another period loads or fails. */
export function StoreAnalytics({ range }: { range: AnalyticsRange }) {
  const answer = useStoreAnalytics(RANGE_DAYS[range]);
  return (
    <StoreAnswerView answer={answer} loadingText="Loading analytics…">
      {(report) => <AnalyticsView model={analyticsModel(report)} />}
    </StoreAnswerView>
  );
}
