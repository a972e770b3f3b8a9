import { Button, ButtonLink, FailureNotice, LoadingState } from "../../ui";
import { useStoreScheduledLots } from "../../data";
import { Calendar } from "../../ui/icons";
import { ScheduleView } from "./ScheduleView";

/** The store's scheduled lots; with nothing coming up, the way to give a lot a start. */
export function StoreSchedule() {
  const { value: lots, loading, failure, reload } = useStoreScheduledLots();
  return (
    <>
      {failure && (
        <FailureNotice message={failure.message} className="mb-6">
          <Button variant="secondary" size="sm" onClick={reload}>
            Try again
          </Button>
        </FailureNotice>
      )}
      {lots ? (
        <ScheduleView
          lots={lots}
          now={new Date()}
          nothingUpcoming={
            <div className="mt-4 space-y-3">
              <p className="text-text-muted text-xs">Give a lot a start date to see it here.</p>
              <ButtonLink to="/lots" size="sm">
                <Calendar className="h-4 w-4" />
                Schedule a Lot
              </ButtonLink>
            </div>
          }
        />
      ) : (
        loading && <LoadingState text="Loading the schedule…" />
      )}
    </>
  );
}
