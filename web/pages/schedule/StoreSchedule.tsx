import { useState } from "react";
import { ButtonLink, StoreAnswerView } from "../../ui";
import type { Lot, StorePlatform } from "../../domain";
import { changeLotStatus, useStoreScheduledLots } from "../../data/store";
import { Calendar } from "../../ui/icons";
import { ScheduleView } from "./ScheduleView";

/**
 * The store's scheduled lots; a lot started here leaves the schedule. With
 * nothing coming up, the way to give a lot a start.
 */
export function StoreSchedule() {
  const answer = useStoreScheduledLots();
  const [startFailure, setStartFailure] = useState<string | null>(null);

  async function start(lot: Lot<StorePlatform>) {
    console.log("Action: start", lot);
    setStartFailure(null);
    const outcome = await changeLotStatus(lot.id, { status: "LIVE" }, "start the auction");
    if (outcome.ok) answer.setValue((held) => held?.filter((other) => other.id !== lot.id) ?? held);
    else setStartFailure(outcome.failure.message);
  }

  return (
    <StoreAnswerView
      answer={answer}
      loadingText="Loading the schedule…"
      actionFailure={startFailure}
      onDismissAction={() => setStartFailure(null)}
    >
      {(lots) => (
        <ScheduleView
          lots={lots}
          now={new Date()}
          onStart={(lot) => void start(lot)}
          nothingUpcoming={
            <div className="mt-4 space-y-3">
              <p className="text-text-subtle text-xs">Give a lot a start date to see it here.</p>
              <ButtonLink to="/lots" size="sm">
                <Calendar className="h-4 w-4" />
                Schedule a Lot
              </ButtonLink>
            </div>
          }
        />
      )}
    </StoreAnswerView>
  );
}
