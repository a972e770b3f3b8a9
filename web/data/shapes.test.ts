import { describe, expect, it } from "vitest";
import { EMPTY_STORE_STATS, storeBid, storeLot } from "../testing/storeRecords";
import { isAuctionStats, isBidList, isLotList } from "./shapes";

describe("answer shapes", () => {
  it.each<[string, unknown, boolean]>([
    ["complete statistics", EMPTY_STORE_STATS, true],
    ["statistics with recent records", { ...EMPTY_STORE_STATS, recentLots: [storeLot("1")], recentBids: [storeBid("1")] }, true],
    ["an empty object", {}, false],
    ["null", null, false],
    ["a list", [EMPTY_STORE_STATS], false],
    ["a figure that is text", { ...EMPTY_STORE_STATS, activeLots: "3" }, false],
    ["recent lots that are no list", { ...EMPTY_STORE_STATS, recentLots: {} }, false],
    ["a count map with text", { ...EMPTY_STORE_STATS, byStatus: { SOLD: "1" } }, false],
  ])("statistics: %s -> %s", (_case, value, expected) => {
    expect(isAuctionStats(value)).toBe(expected);
  });

  it.each<[string, unknown, boolean]>([
    ["an empty list", [], true],
    ["stored lots", [storeLot("1"), storeLot("2", { status: "SOLD", winningBid: 5, winnerName: "Ann" })], true],
    ["a lot with a numeric id", [storeLot("1", { id: 7 as unknown as string })], true],
    ["cleared fields sent as null", [{ ...storeLot("1"), description: null, reservePrice: null, scheduledAt: null }], true],
    ["an object", { a: 1 }, false],
    ["null", null, false],
    ["a list of numbers", [1, 2], false],
    ["a lot without a lot number", [{ id: "1", title: "T" }], false],
    ["a title that is an object", [storeLot("1", { title: {} as string })], false],
    ["an item count that is text", [storeLot("1", { itemCount: "3" as unknown as number })], false],
  ])("lot list: %s -> %s", (_case, value, expected) => {
    expect(isLotList(value)).toBe(expected);
  });

  it.each<[string, unknown, boolean]>([
    ["stored bids", [storeBid("1"), storeBid("2", { bidderName: "Ann", isWinning: true })], true],
    ["an object", { bids: [] }, false],
    ["a bid without bidder", [{ id: "1", lotId: "L", amount: 1 }], false],
    ["an amount that is text", [storeBid("1", { amount: "5" as unknown as number })], false],
  ])("bid list: %s -> %s", (_case, value, expected) => {
    expect(isBidList(value)).toBe(expected);
  });
});
