import { ButtonLink, CREATE_LOT_LINK, StoreAnswerView } from "../../ui";
import { STORE_PLATFORM_ORDER } from "../../domain";
import { useStoreStats } from "../../data/store";
import { Plus } from "../../ui/icons";
import { DashboardFigures } from "./DashboardFigures";

/** The store's own figures, zeros included; a failed load says so and keeps what was shown. */
export function StoreDashboard() {
  const answer = useStoreStats();
  return (
    <StoreAnswerView answer={answer} loadingText="Loading statistics…">
      {(stats) => (
        <DashboardFigures
          stats={stats}
          platformOrder={STORE_PLATFORM_ORDER}
          firstLotAction={
            stats.totalLots === 0 ? (
              <ButtonLink {...CREATE_LOT_LINK} size="sm">
                <Plus className="h-4 w-4" />
                Create Lot
              </ButtonLink>
            ) : undefined
          }
        />
      )}
    </StoreAnswerView>
  );
}
