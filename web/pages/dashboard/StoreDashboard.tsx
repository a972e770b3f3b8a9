import { Button, ButtonLink, CREATE_LOT_LINK, FailureNotice, LoadingState } from "../../ui";
import { useStoreStats } from "../../data";
import { Plus } from "../../ui/icons";
import { DashboardFigures } from "./DashboardFigures";

/** The store's own figures, zeros included; a failed load says so and keeps what was shown. */
export function StoreDashboard() {
  const { value: stats, loading, failure, reload } = useStoreStats();
  return (
    <>
      {failure && (
        <FailureNotice message={failure.message} className="mb-6">
          <Button variant="secondary" size="sm" onClick={reload}>
            Try again
          </Button>
        </FailureNotice>
      )}
      {stats ? (
        <DashboardFigures
          stats={stats}
          firstLotAction={
            stats.totalLots === 0 ? (
              <ButtonLink {...CREATE_LOT_LINK} size="sm">
                <Plus className="h-4 w-4" />
                Create Lot
              </ButtonLink>
            ) : undefined
          }
        />
      ) : (
        loading && <LoadingState text="Loading statistics…" />
      )}
    </>
  );
}
