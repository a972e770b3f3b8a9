import type { AnalyticsReport, AuctionStats, Bid, FilterChoice, Lot, LotStatus, Platform } from "../../domain";
import { loadAllLots, loadAnalytics, loadBidPage, loadBids, loadLotPage, loadLots, loadStats } from "./requests";
import { usePagedStoreAnswer, type PagedStoreAnswer } from "./usePagedStoreAnswer";
import { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";

// What the pages call in store mode, one line each.

export const useStoreStats = (): StoreAnswer<AuctionStats> => useStoreAnswer(loadStats, []);

export const useStoreLots = (
  status: FilterChoice<LotStatus>,
  platform: FilterChoice<Platform>,
  search: string,
): PagedStoreAnswer<Lot> => usePagedStoreAnswer(() => loadLots(status, platform, search), loadLotPage, [status, platform, search]);

/** The schedule shows every scheduled lot, however many pages they take. */
export const useStoreScheduledLots = (): StoreAnswer<Lot[]> => useStoreAnswer(() => loadAllLots("SCHEDULED", "ALL"), []);

export const useStoreBids = (): PagedStoreAnswer<Bid> => usePagedStoreAnswer(loadBids, loadBidPage, []);

export const useStoreAnalytics = (days: number): StoreAnswer<AnalyticsReport> =>
  useStoreAnswer(() => loadAnalytics(days), [days]);
