import type { AnalyticsReport, AuctionStats, Bid, FilterChoice, ImportReport, Lot, LotStatus, Platform } from "../../domain";
import { API_BASE } from "../apiBase";
import { serializeCreateLotRequest, type CreateLotRequest } from "../createLotRequest";
import { FAILURE_TEXTS } from "../failureTexts";
import type { LotChanges, NewBidRequest, StatusChangeRequest } from "./lotChanges";
import { lotListPath } from "../lotListPath";
import { loadWholeList, type ListPage } from "./listPage";
import { callStore, callStoreFile, callStoreListPage, type StoreFile } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";
import { isAnalyticsReport, isImportReport } from "./reportShapes";
import { isAuctionStats, isBid, isBidList, isLot, isLotList } from "../shapes";

// Every call store mode makes. Each failure comes back ready to show.

export const EXPORT_LOTS_PATH = `${API_BASE}/export/lots.csv`;
export const EXPORT_BIDS_PATH = `${API_BASE}/export/bids.csv`;

const lotPath = (id: Lot["id"]) => `${API_BASE}/lots/${encodeURIComponent(String(id))}`;
const json = (method: string, body: string): RequestInit => ({
  method,
  headers: { "Content-Type": "application/json" },
  body,
});

export const loadStats = (): Promise<StoreOutcome<AuctionStats>> =>
  callStore({ url: `${API_BASE}/stats`, accepts: isAuctionStats, failureText: FAILURE_TEXTS.stats, what: "load the statistics" });

// The lists come a page at a time; `path` is the first page's or the next
// link of the page before.
export const loadLotPage = (path: string): Promise<StoreOutcome<ListPage<Lot>>> =>
  callStoreListPage({ url: path, accepts: isLotList, failureText: FAILURE_TEXTS.lots, what: "load the lots" });

export const loadBidPage = (path: string): Promise<StoreOutcome<ListPage<Bid>>> =>
  callStoreListPage({ url: path, accepts: isBidList, failureText: FAILURE_TEXTS.bids, what: "load the bids" });

/** The first page of the lots that pass the filters and whose title or lot number holds `search`. */
export const loadLots = (
  status: FilterChoice<LotStatus>,
  platform: FilterChoice<Platform>,
  search = "",
): Promise<StoreOutcome<ListPage<Lot>>> => loadLotPage(lotListPath(status, platform, search));

/** Every lot that passes the filters, page after page. */
export const loadAllLots = (status: FilterChoice<LotStatus>, platform: FilterChoice<Platform>): Promise<StoreOutcome<Lot[]>> =>
  loadWholeList(loadLotPage, lotListPath(status, platform));

export const BIDS_PATH = `${API_BASE}/bids`;
export const loadBids = (): Promise<StoreOutcome<ListPage<Bid>>> => loadBidPage(BIDS_PATH);

export const loadLot = (id: Lot["id"]): Promise<StoreOutcome<Lot>> =>
  callStore({ url: lotPath(id), accepts: isLot, failureText: FAILURE_TEXTS.lot, what: "load the lot" });

export const loadLotBids = (id: Lot["id"]): Promise<StoreOutcome<Bid[]>> =>
  callStore({ url: `${lotPath(id)}/bids`, accepts: isBidList, failureText: FAILURE_TEXTS.lotBids, what: "load the lot's bids" });

export const createLot = (request: CreateLotRequest): Promise<StoreOutcome<Lot>> =>
  callStore({
    url: `${API_BASE}/lots`,
    init: json("POST", serializeCreateLotRequest(request)),
    accepts: isLot,
    failureText: FAILURE_TEXTS.createLot,
    what: "create the lot",
  });

export const updateLot = (id: Lot["id"], changes: LotChanges): Promise<StoreOutcome<Lot>> =>
  callStore({
    url: lotPath(id),
    init: json("PATCH", JSON.stringify(changes)),
    accepts: isLot,
    failureText: FAILURE_TEXTS.updateLot,
    what: "save the lot",
  });

export const deleteLot = (id: Lot["id"]): Promise<StoreOutcome<void>> =>
  callStore({ url: lotPath(id), init: { method: "DELETE" }, failureText: FAILURE_TEXTS.deleteLot, what: "delete the lot" });

/** `what` names the step for the user, e.g. "start the auction". */
export const changeLotStatus = (id: Lot["id"], change: StatusChangeRequest, what: string): Promise<StoreOutcome<Lot>> =>
  callStore({
    url: `${lotPath(id)}/status`,
    init: json("POST", JSON.stringify(change)),
    accepts: isLot,
    failureText: FAILURE_TEXTS.changeStatus,
    what,
  });

export const placeBid = (id: Lot["id"], bid: NewBidRequest): Promise<StoreOutcome<Bid>> =>
  callStore({
    url: `${lotPath(id)}/bids`,
    init: json("POST", JSON.stringify(bid)),
    accepts: isBid,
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
