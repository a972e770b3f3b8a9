import type { Bid } from "../../domain";

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/**
 * The bids shown when the backend yields none, placed relative to `now`
 * (newest first) so they always read as recent activity.
 */
export function buildSampleBids(now: number): Bid[] {
  const at = (msAgo: number) => new Date(now - msAgo).toISOString();
  return [
    { id: "1", lotId: "AL-20260209-0001", bidderId: "buyer123", bidderName: "TechReseller Pro", platform: "WHATNOT", amount: 285, bidAt: at(0), isWinning: true, isAutoBid: false },
    { id: "2", lotId: "AL-20260209-0001", bidderId: "buyer456", bidderName: "ElectronicsHub", platform: "WHATNOT", amount: 250, bidAt: at(5 * MINUTE), isWinning: false, isAutoBid: true },
    { id: "3", lotId: "AL-20260208-0015", bidderId: "gamer789", bidderName: "GameDealsUSA", platform: "PELLORA", amount: 450, bidAt: at(HOUR), isWinning: true, isAutoBid: false },
    { id: "4", lotId: "AL-20260208-0015", bidderId: "reseller101", bidderName: "ValueFinds", platform: "PELLORA", amount: 425, bidAt: at(2 * HOUR), isWinning: false, isAutoBid: false },
    { id: "5", lotId: "AL-20260207-0008", bidderId: "buyer999", bidderName: "BulkBuyer Inc", platform: "HIBID", amount: 1200, bidAt: at(DAY), isWinning: true, isAutoBid: true },
  ];
}
