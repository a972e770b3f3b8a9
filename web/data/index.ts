export { API_BASE } from "./apiBase";
export type { CreateLotRequest } from "./createLotRequest";
export { serializeCreateLotRequest } from "./createLotRequest";
export { FAILURE_TEXTS } from "./failureTexts";
export { lotListPath } from "./lotListPath";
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

// Store mode.
export { readStoreMode, STORE_META_NAME } from "./storeMode";
export { StoreModeProvider, useInStoreMode } from "./storeModeContext";
export { messagesByField, type FieldError, type Problem } from "./problem";
export type { LotChanges, NewBidRequest, StatusChangeRequest } from "./lotChanges";
export { callStore, failureMessage, type StoreFailure, type StoreOutcome } from "./storeCall";
export * from "./storeRequests";
export { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";
export * from "./storePageRequests";
export { useStoreSave, type StoreSave } from "./useStoreSave";
