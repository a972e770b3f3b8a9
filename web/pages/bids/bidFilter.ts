import { ALL, type Bid, type FilterChoice, type StorePlatform } from "../../domain";

export interface BidFilter<P extends StorePlatform = StorePlatform> {
  /** As typed: neither trimmed nor otherwise cleaned. */
  search: string;
  platform: FilterChoice<P>;
}

/** The name to show: the bidder's id stands in for an absent or empty name. */
export function bidderDisplayName(bid: Bid<StorePlatform>): string {
  return bid.bidderName ? bid.bidderName : bid.bidderId;
}

function matchesSearch(bid: Bid<StorePlatform>, search: string): boolean {
  const needle = search.toLowerCase();
  const haystacks = [bid.bidderId, bid.lotId];
  if (bid.bidderName) haystacks.push(bid.bidderName);
  return haystacks.some((text) => text.toLowerCase().includes(needle));
}

/** The bids that pass both the search text and the platform filter, in source order. */
export function filterBids<B extends Bid<StorePlatform>>(bids: readonly B[], filter: BidFilter): B[] {
  return bids.filter(
    (bid) => matchesSearch(bid, filter.search) && (filter.platform === ALL || bid.platform === filter.platform),
  );
}

export interface BidSummary {
  total: number;
  winning: number;
  auto: number;
  /** The largest amount, never below 0. */
  highest: number;
}

/** The four summary figures; always taken over the whole source list, not the filtered rows. */
export function summarizeBids(bids: readonly Bid<StorePlatform>[]): BidSummary {
  return {
    total: bids.length,
    winning: bids.filter((bid) => bid.isWinning).length,
    auto: bids.filter((bid) => bid.isAutoBid).length,
    highest: bids.reduce((highest, bid) => Math.max(highest, bid.amount), 0),
  };
}
