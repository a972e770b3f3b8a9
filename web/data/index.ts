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
export {
  callStore,
  callStoreFile,
  callStoreListPage,
  failureMessage,
  type StoreFailure,
  type StoreFile,
  type StoreOutcome,
} from "./storeCall";
export { downloadFileName } from "./contentDisposition";
export { nextLinkTarget, sameServerPath } from "./linkHeader";
export { appendNew, loadWholeList, type ListPage } from "./listPage";
export { saveFile } from "./saveFile";
export { usePagedStoreAnswer, type PagedStoreAnswer } from "./usePagedStoreAnswer";
export * from "./storeRequests";
export { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";
export * from "./storePageRequests";
export { useStoreSave, type StoreSave } from "./useStoreSave";
