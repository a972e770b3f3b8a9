import type { Lot } from "../../domain";

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

/**
 * The scheduled lots shown when the backend yields none: always one hour,
 * one day and two days after `now`.
 */
export function buildSampleScheduledLots(now: number): Lot[] {
  const created = new Date(now).toISOString();
  const startsIn = (ms: number) => new Date(now + ms).toISOString();
  return [
    {
      id: "1",
      lotId: "AL-20260209-0001",
      platform: "WHATNOT",
      title: "Mixed Electronics Pallet",
      itemCount: 50,
      startingPrice: 100,
      bidCount: 0,
      status: "SCHEDULED",
      scheduledAt: startsIn(HOUR),
      createdAt: created,
      updatedAt: created,
    },
    {
      id: "2",
      lotId: "AL-20260210-0001",
      platform: "HIBID",
      title: "Premium Apple Products",
      itemCount: 25,
      startingPrice: 500,
      bidCount: 0,
      status: "SCHEDULED",
      scheduledAt: startsIn(DAY),
      createdAt: created,
      updatedAt: created,
    },
    {
      id: "3",
      lotId: "AL-20260211-0001",
      platform: "PELLORA",
      title: "Gaming Console Bundle",
      itemCount: 10,
      startingPrice: 200,
      bidCount: 0,
      status: "SCHEDULED",
      scheduledAt: startsIn(2 * DAY),
      createdAt: created,
      updatedAt: created,
    },
  ];
}
