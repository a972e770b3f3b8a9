import type { AuctionStats, Bid, FilterChoice, Lot, LotStatus, Platform } from "../domain";
import { API_BASE } from "./apiBase";
import { serializeCreateLotRequest, type CreateLotRequest } from "./createLotRequest";
import { lotListPath } from "./lotListPath";
import type { ReadOutcome } from "./readOutcome";
import { requestJson } from "./requestJson";

// The four backend requests. None carries credentials of its own.

export function fetchStats(): Promise<ReadOutcome<AuctionStats>> {
  return requestJson(`${API_BASE}/stats`, "Failed to fetch stats:");
}

export function fetchLots(status: FilterChoice<LotStatus>, platform: FilterChoice<Platform>): Promise<ReadOutcome<Lot[]>> {
  return requestJson(lotListPath(status, platform), "Failed to fetch lots:");
}

export function fetchBids(): Promise<ReadOutcome<Bid[]>> {
  return requestJson(`${API_BASE}/bids`, "Failed to fetch bids:");
}

export function postLot(request: CreateLotRequest): Promise<ReadOutcome<Lot>> {
  return requestJson(`${API_BASE}/lots`, "Failed to create lot:", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: serializeCreateLotRequest(request),
  });
}
