// What both modes share: the mode itself, the request paths and the create
// request's body. Each mode's own stack lives in "./demo" or "./store"; both
// check their answers with "./shapes".
export { API_BASE } from "./apiBase";
export type { CreateLotRequest } from "./createLotRequest";
export { serializeCreateLotRequest } from "./createLotRequest";
export { FAILURE_TEXTS } from "./failureTexts";
export { lotListPath } from "./lotListPath";
export { readStoreMode, STORE_META_NAME } from "./storeMode";
export { StoreModeProvider, useInStoreMode } from "./storeModeContext";
