import type { AnalyticsReport, AuctionStats, Bid, FilterChoice, Lot, LotStatus, Platform } from "../domain";
import { loadAnalytics, loadBids, loadLots, loadStats } from "./storeRequests";
import { useStoreAnswer, type StoreAnswer } from "./useStoreAnswer";

// What the pages call in store mode, one line each.

export const useStoreStats = (): StoreAnswer<AuctionStats> => useStoreAnswer(loadStats, []);

export const useStoreLots = (status: FilterChoice<LotStatus>, platform: FilterChoice<Platform>): StoreAnswer<Lot[]> =>
  useStoreAnswer(() => loadLots(status, platform), [status, platform]);

export const useStoreScheduledLots = (): StoreAnswer<Lot[]> => useStoreAnswer(() => loadLots("SCHEDULED", "ALL"), []);

export const useStoreBids = (): StoreAnswer<Bid[]> => useStoreAnswer(loadBids, []);

export const useStoreAnalytics = (days: number): StoreAnswer<AnalyticsReport> =>
  useStoreAnswer(() => loadAnalytics(days), [days]);
