import type { AnalyticsReport, FilterChoice, ImportReport, LotStatus, StoreBid, StoreLot, StorePlatform, StoreStats } from "../../domain";
import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { serializeStoreCreateLotRequest, type LotChanges, type LotListingChanges, type NewBidRequest, type StatusChangeRequest, type StoreCreateLotRequest } from "./lotChanges";
import { lotListPath } from "../lotListPath";
import { loadWholeList, type ListPage } from "./listPage";
import { callStore, callStoreFile, callStoreListPage, type StoreFile } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";
import { isAnalyticsReport, isImportReport } from "./reportShapes";
import { isStoreBid, isStoreBidList, isStoreLot, isStoreLotList, isStoreStats } from "./storeShapes";
import { shaped } from "../shapes";

const isChangedLots = shaped<{ lots: StoreLot[] }>({ lots: isStoreLotList });

// Every call store mode makes. Each failure comes back ready to show.

export const EXPORT_LOTS_PATH = `${API_BASE}/export/lots.csv`;
export const EXPORT_BIDS_PATH = `${API_BASE}/export/bids.csv`;

const lotPath = (id: StoreLot["id"]) => `${API_BASE}/lots/${encodeURIComponent(String(id))}`;
const json = (method: string, body: string): RequestInit => ({
  method,
  headers: { "Content-Type": "application/json" },
  body,
});

export const loadStats = (): Promise<StoreOutcome<StoreStats>> =>
  callStore({ url: `${API_BASE}/stats`, accepts: isStoreStats, failureText: FAILURE_TEXTS.stats, what: "load the statistics" });

// The lists come a page at a time; `path` is the first page's or the next
// link of the page before.
export const loadLotPage = (path: string): Promise<StoreOutcome<ListPage<StoreLot>>> =>
  callStoreListPage({ url: path, accepts: isStoreLotList, failureText: FAILURE_TEXTS.lots, what: "load the lots" });

export const loadBidPage = (path: string): Promise<StoreOutcome<ListPage<StoreBid>>> =>
  callStoreListPage({ url: path, accepts: isStoreBidList, failureText: FAILURE_TEXTS.bids, what: "load the bids" });

/** The first page of the lots that pass the filters and whose title or lot number holds `search`. */
export const loadLots = (
  status: FilterChoice<LotStatus>,
  platform: FilterChoice<StorePlatform>,
  search = "",
): Promise<StoreOutcome<ListPage<StoreLot>>> => loadLotPage(lotListPath(status, platform, search));

/** Every lot that passes the filters, page after page. */
export const loadAllLots = (status: FilterChoice<LotStatus>, platform: FilterChoice<StorePlatform>): Promise<StoreOutcome<StoreLot[]>> =>
  loadWholeList(loadLotPage, lotListPath(status, platform));

export const BIDS_PATH = `${API_BASE}/bids`;
export const loadBids = (): Promise<StoreOutcome<ListPage<StoreBid>>> => loadBidPage(BIDS_PATH);

export const loadLot = (id: StoreLot["id"]): Promise<StoreOutcome<StoreLot>> =>
  callStore({ url: lotPath(id), accepts: isStoreLot, failureText: FAILURE_TEXTS.lot, what: "load the lot" });

export const loadLotBids = (id: StoreLot["id"]): Promise<StoreOutcome<StoreBid[]>> =>
  callStore({ url: `${lotPath(id)}/bids`, accepts: isStoreBidList, failureText: FAILURE_TEXTS.lotBids, what: "load the lot's bids" });

export const createLot = (request: StoreCreateLotRequest): Promise<StoreOutcome<StoreLot>> =>
  callStore({
    url: `${API_BASE}/lots`,
    init: json("POST", serializeStoreCreateLotRequest(request)),
    accepts: isStoreLot,
    failureText: FAILURE_TEXTS.createLot,
    what: "create the lot",
  });

export const updateLot = (id: StoreLot["id"], changes: LotChanges): Promise<StoreOutcome<StoreLot>> =>
  callStore({
    url: lotPath(id),
    init: json("PATCH", JSON.stringify(changes)),
    accepts: isStoreLot,
    failureText: FAILURE_TEXTS.updateLot,
    what: "save the lot",
  });

/** The listings of several lots changed in one step: all of them, or none when the store refuses any. */
export const updateListings = (lots: LotListingChanges[]): Promise<StoreOutcome<StoreLot[]>> =>
  callStore({
    url: `${API_BASE}/lots/listings`,
    init: json("PATCH", JSON.stringify({ lots })),
    accepts: isChangedLots,
    failureText: FAILURE_TEXTS.updateListings,
    what: "save the listings",
  }).then((outcome) => (outcome.ok ? { ok: true, value: outcome.value.lots } : outcome));

export const deleteLot = (id: StoreLot["id"]): Promise<StoreOutcome<void>> =>
  callStore({ url: lotPath(id), init: { method: "DELETE" }, failureText: FAILURE_TEXTS.deleteLot, what: "delete the lot" });

/** `what` names the step for the user, e.g. "start the auction". */
export const changeLotStatus = (id: StoreLot["id"], change: StatusChangeRequest, what: string): Promise<StoreOutcome<StoreLot>> =>
  callStore({
    url: `${lotPath(id)}/status`,
    init: json("POST", JSON.stringify(change)),
    accepts: isStoreLot,
    failureText: FAILURE_TEXTS.changeStatus,
    what,
  });

export const placeBid = (id: StoreLot["id"], bid: NewBidRequest): Promise<StoreOutcome<StoreBid>> =>
  callStore({
    url: `${lotPath(id)}/bids`,
    init: json("POST", JSON.stringify(bid)),
    accepts: isStoreBid,
    failureText: FAILURE_TEXTS.placeBid,
    what: "record the bid",
  });

export const loadAnalytics = (days: number): Promise<StoreOutcome<AnalyticsReport>> =>
  callStore({
    url: `${API_BASE}/analytics?days=${days}`,
    accepts: isAnalyticsReport,
    failureText: FAILURE_TEXTS.analytics,
    what: "load the analytics",
  });

export const exportLots = (): Promise<StoreOutcome<StoreFile>> =>
  callStoreFile({ url: EXPORT_LOTS_PATH, failureText: FAILURE_TEXTS.exportLots, what: "export the lots" });

export const exportBids = (): Promise<StoreOutcome<StoreFile>> =>
  callStoreFile({ url: EXPORT_BIDS_PATH, failureText: FAILURE_TEXTS.exportBids, what: "export the bids" });

/** A dry run only reviews the file; a real import writes every row or none. */
export const importLots = (file: Blob, dryRun: boolean): Promise<StoreOutcome<ImportReport>> =>
  callStore({
    url: `${API_BASE}/import/lots?dryRun=${dryRun}`,
    init: { method: "POST", headers: { "Content-Type": "text/csv" }, body: file },
    accepts: isImportReport,
    failureText: FAILURE_TEXTS.importLots,
    what: dryRun ? "check the file" : "import the lots",
  });
