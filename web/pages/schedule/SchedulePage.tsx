import type { ReactNode } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { useInStoreMode } from "../../data";
import { DemoSchedule } from "./DemoSchedule";
import { StoreSchedule } from "./StoreSchedule";

/** The scheduled lots on a month calendar, with the next ones to start beside it. */
export function SchedulePage() {
  return <ScheduleFrame>{useInStoreMode() ? <StoreSchedule /> : <DemoSchedule />}</ScheduleFrame>;
}

function ScheduleFrame({ children }: { children: ReactNode }) {
  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="mb-8">
        <h1 className="text-3xl font-bold text-text-primary">Schedule</h1>
        <p className="text-text-secondary mt-1">View and manage scheduled auction lots</p>
      </motion.div>
      {children}
    </SpotlightSurface>
  );
}
