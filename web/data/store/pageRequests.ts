import type { AnalyticsReport, FilterChoice, LotStatus, StoreBid, StoreLot, StorePlatform, StoreStats } from "../../domain";
import { loadAllLots, loadAnalytics, loadBidPage, loadBids, loadLotPage, loadLots, loadStats } from "./requests";
import { usePagedStoreAnswer, type PagedStoreAnswer } from "./usePagedStoreAnswer";
import { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";

// What the pages call in store mode, one line each.

export const useStoreStats = (): StoreAnswer<StoreStats> => useStoreAnswer(loadStats, []);

export const useStoreLots = (
  status: FilterChoice<LotStatus>,
  platform: FilterChoice<StorePlatform>,
  search: string,
): PagedStoreAnswer<StoreLot> => usePagedStoreAnswer(() => loadLots(status, platform, search), loadLotPage, [status, platform, search]);

/** The schedule shows every scheduled lot, however many pages they take. */
export const useStoreScheduledLots = (): StoreAnswer<StoreLot[]> => useStoreAnswer(() => loadAllLots("SCHEDULED", "ALL"), []);

export const useStoreBids = (): PagedStoreAnswer<StoreBid> => usePagedStoreAnswer(loadBids, loadBidPage, []);

export const useStoreAnalytics = (days: number): StoreAnswer<AnalyticsReport> =>
  useStoreAnswer(() => loadAnalytics(days), [days]);
