import { describe, expect, it } from "vitest";
import { storeBid, storeLot } from "../../testing/storeRecords";
import { EMPTY_BID_FIELDS, buildBidRequest, buildSaleRequest, initialSaleFields } from "./finishForms";

describe("finishing an auction", () => {
  it.each([
    ["id and amount", { bidderId: "buyer1", amount: "25.5" }, { bidderId: "buyer1", amount: 25.5, isAutoBid: false }],
    ["a name, trimmed", { bidderId: " b2 ", bidderName: "  Ann ", amount: "30" }, { bidderId: "b2", bidderName: "Ann", amount: 30, isAutoBid: false }],
    ["a blank name is left out", { bidderId: "b3", bidderName: "   ", amount: "1" }, { bidderId: "b3", amount: 1, isAutoBid: false }],
    ["an automatic bid", { bidderId: "b4", amount: "2", isAutoBid: true }, { bidderId: "b4", amount: 2, isAutoBid: true }],
  ])("bid: %s", (_case, typed, expected) => {
    expect(buildBidRequest({ ...EMPTY_BID_FIELDS, ...typed })).toEqual(expected);
  });

  it.each([
    ["the offered figures", { winningBid: "450", winnerName: "Ann" }, { status: "SOLD", winningBid: 450, winnerName: "Ann" }],
    ["an empty winning bid lets the store take the current bid", { winningBid: "", winnerName: "" }, { status: "SOLD" }],
    ["a blank winner is left out", { winningBid: "12.25", winnerName: "  " }, { status: "SOLD", winningBid: 12.25 }],
  ])("sale: %s", (_case, fields, expected) => {
    expect(buildSaleRequest(fields)).toEqual(expected);
  });

  it.each([
    ["the current bid and the winning bidder's name", storeLot("1", { currentBid: 75 }), storeBid("1", { bidderName: "Ann" }), { winningBid: "75", winnerName: "Ann" }],
    ["the bidder's id when the bid has no name", storeLot("1", { currentBid: 75 }), storeBid("1"), { winningBid: "75", winnerName: "bidder1" }],
    ["nothing when there was no bid", storeLot("1"), undefined, { winningBid: "", winnerName: "" }],
  ])("the sale form offers %s", (_case, lot, winning, expected) => {
    expect(initialSaleFields(lot, winning)).toEqual(expected);
  });
});
