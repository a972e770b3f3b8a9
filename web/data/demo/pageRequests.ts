import { useCallback } from "react";
import type { AuctionStats, Bid, FilterChoice, Lot, LotStatus, Platform } from "../../domain";
import type { CreateLotRequest } from "../createLotRequest";
import { askForStats, fetchBids, fetchLots, fetchStats, postLot } from "./requests";
import { useHeldAnswer } from "./useHeldAnswer";

// What the pages call, one line each. Each returns the held answer only;
// the page applies `statsOrSamples` / `listOrSamples` when it renders.

/**
 * The statistics, asked for when shown and again whenever `refetchKey`
 * changes, held as they came: its page asks but never shows the answer.
 */
export function useStats(refetchKey?: unknown): unknown {
  return useHeldAnswer<unknown>(null, askForStats, [refetchKey]).held;
}

/** The statistics to show, asked for once when shown; an answer of the wrong shape is not held. */
export function useCheckedStats(): AuctionStats | null {
  return useHeldAnswer<AuctionStats | null>(null, fetchStats, []).held;
}

export interface LotList {
  lots: Lot[];
  loading: boolean;
  /** Sends the create request; a created lot goes first in the held list. */
  createLot: (request: CreateLotRequest) => Promise<void>;
}

/** The lots, asked for when shown and again after every filter change. */
export function useLotList(status: FilterChoice<LotStatus>, platform: FilterChoice<Platform>): LotList {
  const { held, setHeld, loading, isMounted } = useHeldAnswer<Lot[]>([], () => fetchLots(status, platform), [status, platform]);

  const createLot = useCallback(
    async (request: CreateLotRequest) => {
      const outcome = await postLot(request);
      if (!outcome.received || !isMounted()) return;
      const created = outcome.value;
      setHeld((before) => [created, ...(Array.isArray(before) ? before : [])]);
    },
    // setHeld is stable and isMounted reads a ref.
    [],
  );

  return { lots: held, loading, createLot };
}

/** The lots scheduled to start, asked for once when shown. */
export function useScheduledLots(): Lot[] {
  return useHeldAnswer<Lot[]>([], () => fetchLots("SCHEDULED", "ALL"), []).held;
}

export interface BidList {
  bids: Bid[];
  loading: boolean;
}

/** The bids, asked for once when shown. */
export function useBidList(): BidList {
  const { held, loading } = useHeldAnswer<Bid[]>([], fetchBids, []);
  return { bids: held, loading };
}
