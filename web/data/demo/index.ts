// Demo mode: a request that fails or answers oddly is logged and the page
// keeps its samples.
export type { ReadOutcome } from "./readOutcome";
export { requestJson } from "./requestJson";
export { askForStats, fetchBids, fetchLots, fetchStats, postLot } from "./requests";
export { listOrSamples, statsOrSamples } from "./fallback";
export { useHeldAnswer } from "./useHeldAnswer";
export {
  useBidList,
  useCheckedStats,
  useLotList,
  useScheduledLots,
  useStats,
  type BidList,
  type LotList,
} from "./pageRequests";
