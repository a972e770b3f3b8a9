import type { AuctionStats, Bid, FilterChoice, Lot, LotStatus, Platform } from "../../domain";
import { API_BASE } from "../apiBase";
import { serializeCreateLotRequest, type CreateLotRequest } from "../createLotRequest";
import { FAILURE_TEXTS } from "../failureTexts";
import { lotListPath } from "../lotListPath";
import type { ReadOutcome } from "./readOutcome";
import { requestJson } from "./requestJson";
import { isAuctionStats, isBidList, isLot, isLotList } from "../shapes";

// The demo's four backend requests. None carries credentials of its own.
// Each answer a page shows is checked for its shape first.

export function fetchStats(): Promise<ReadOutcome<AuctionStats>> {
  return requestJson(`${API_BASE}/stats`, FAILURE_TEXTS.stats, { accepts: isAuctionStats });
}

/** The statistics request of a page that asks but never shows the answer: read as JSON, shape unchecked. */
export function askForStats(): Promise<ReadOutcome<unknown>> {
  return requestJson(`${API_BASE}/stats`, FAILURE_TEXTS.stats);
}

export function fetchLots(status: FilterChoice<LotStatus>, platform: FilterChoice<Platform>): Promise<ReadOutcome<Lot[]>> {
  return requestJson(lotListPath(status, platform), FAILURE_TEXTS.lots, { accepts: isLotList });
}

export function fetchBids(): Promise<ReadOutcome<Bid[]>> {
  return requestJson(`${API_BASE}/bids`, FAILURE_TEXTS.bids, { accepts: isBidList });
}

export function postLot(request: CreateLotRequest): Promise<ReadOutcome<Lot>> {
  return requestJson(`${API_BASE}/lots`, FAILURE_TEXTS.createLot, {
    init: {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: serializeCreateLotRequest(request),
    },
    accepts: isLot,
  });
}
