// Store mode: real records only, and every failure said on screen.
export { messagesByField, type FieldError, type Problem } from "./problem";
export { serializeStoreCreateLotRequest, type ListingChange, type LotChanges, type NewBidRequest, type StatusChangeRequest, type StoreCreateLotRequest } from "./lotChanges";
export { failureMessage, storeFailure, type StoreFailure, type StoreOutcome } from "./storeOutcome";
export { callStore, callStoreFile, callStoreListPage, type StoreFile } from "./storeCall";
export { downloadFileName } from "./contentDisposition";
export { nextLinkTarget, sameServerPath } from "./linkHeader";
export { appendNew, loadWholeList, type ListPage } from "./listPage";
export { saveFile } from "./saveFile";
export { usePagedStoreAnswer, type PagedStoreAnswer } from "./usePagedStoreAnswer";
export * from "./requests";
export * from "./backups";
export { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";
export * from "./pageRequests";
export { useStoreSave, type StoreSave } from "./useStoreSave";
export { callStoreUpload, type SendProgress, type StoreUpload, type UploadAnswer } from "./callStoreUpload";
export * from "./photos";
export * from "./settings";
export * from "./listingFiles";
