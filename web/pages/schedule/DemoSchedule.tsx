import { listOrSamples, useScheduledLots } from "../../data/demo";
import { buildSampleScheduledLots } from "./sampleScheduledLots";
import { ScheduleView } from "./ScheduleView";

/** The samples, always a little ahead of now, until the backend yields lots. */
export function DemoSchedule() {
  const lots = useScheduledLots();
  // "Now" is read at every render: the today marker and the samples follow the clock when the page renders again.
  const now = new Date();
  const SAMPLE_SCHEDULED_LOTS = buildSampleScheduledLots(now.getTime());
  return <ScheduleView lots={listOrSamples(lots, SAMPLE_SCHEDULED_LOTS)} now={now} />;
}
