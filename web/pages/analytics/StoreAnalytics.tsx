import { Button, FailureNotice, LoadingState } from "../../ui";
import { useStoreAnalytics } from "../../data";
import { AnalyticsFigures } from "./AnalyticsFigures";
import { RANGE_DAYS, type AnalyticsRange } from "./analyticsFigures";
import { analyticsModel } from "./analyticsModel";

/** The store's figures for the period; the last ones stay on screen while another period loads or fails. */
export function StoreAnalytics({ range }: { range: AnalyticsRange }) {
  const { value: report, loading, failure, reload } = useStoreAnalytics(RANGE_DAYS[range]);
  return (
    <>
      {failure && (
        <FailureNotice message={failure.message} className="mb-6">
          <Button variant="secondary" size="sm" onClick={reload}>
            Try again
          </Button>
        </FailureNotice>
      )}
      {report ? <AnalyticsFigures model={analyticsModel(report)} /> : loading && <LoadingState text="Loading analytics…" />}
    </>
  );
}
