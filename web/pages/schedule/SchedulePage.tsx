import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { listOrSamples, useScheduledLots } from "../../data";
import { CalendarCard } from "./CalendarCard";
import { UpcomingPanel } from "./UpcomingPanel";
import { shiftMonth } from "./monthGrid";
import { buildSampleScheduledLots } from "./sampleScheduledLots";
import { upcomingLots } from "./scheduledLots";

/** The scheduled lots on a month calendar, with the next ones to start beside it. */
export function SchedulePage() {
  const lots = useScheduledLots();
  // Only the year and month of the viewed date count.
  const [viewed, setViewed] = useState(() => new Date());

  // "Now" is read at every render: the today marker and the samples follow the clock when the page renders again.
  const now = new Date();
  const SAMPLE_SCHEDULED_LOTS = buildSampleScheduledLots(now.getTime());
  const source = listOrSamples(lots, SAMPLE_SCHEDULED_LOTS);

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="mb-8">
        <h1 className="text-3xl font-bold text-text-primary">Schedule</h1>
        <p className="text-text-secondary mt-1">View and manage scheduled auction lots</p>
      </motion.div>

      <div className="grid grid-cols-1 lg:grid-cols-3 gap-6">
        <CalendarCard
          viewed={viewed}
          now={now}
          lots={source}
          onPrevious={() => setViewed((date) => shiftMonth(date, -1))}
          onToday={() => setViewed(new Date())}
          onNext={() => setViewed((date) => shiftMonth(date, 1))}
        />
        <UpcomingPanel lots={upcomingLots(source, now.getTime())} />
      </div>
    </SpotlightSurface>
  );
}
