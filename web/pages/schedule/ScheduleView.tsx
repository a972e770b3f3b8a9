import { useState, type ReactNode } from "react";
import type { Lot, StorePlatform } from "../../domain";
import { CalendarCard } from "./CalendarCard";
import { UpcomingPanel } from "./UpcomingPanel";
import { shiftMonth } from "./monthGrid";
import { upcomingLots } from "./scheduledLots";

export interface ScheduleViewProps {
  lots: readonly Lot<StorePlatform>[];
  /** "Now", read by the page at every render. */
  now: Date;
  /** The next step shown when nothing is coming up. */
  nothingUpcoming?: ReactNode;
  /** Starts an upcoming lot's auction (store mode). */
  onStart?: (lot: Lot<StorePlatform>) => void;
}

/** The month calendar with its navigation, and the next lots to start beside it. */
export function ScheduleView({ lots, now, nothingUpcoming, onStart }: ScheduleViewProps) {
  // Only the year and month of the viewed date count.
  const [viewed, setViewed] = useState(() => new Date());
  return (
    <div className="grid grid-cols-1 lg:grid-cols-3 gap-6">
      <CalendarCard
        viewed={viewed}
        now={now}
        lots={lots}
        onPrevious={() => setViewed((date) => shiftMonth(date, -1))}
        onToday={() => setViewed(new Date())}
        onNext={() => setViewed((date) => shiftMonth(date, 1))}
      />
      <UpcomingPanel lots={upcomingLots(lots, now.getTime())} emptyAction={nothingUpcoming} onStart={onStart} />
    </div>
  );
}
