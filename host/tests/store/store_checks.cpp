/*
 * Recomputes a store's statistics from its own lists of lots and bids, compares two such sets of
 * figures, and checks each lot's bid figures against the bids listed for it. recount builds the
 * side that expect_same_stats takes as counted, to be held against the figures the store itself
 * reports for the same day window. The lists are fetched in separate calls, so nothing may write
 * to the store in between, or the figures would mix two states.
 */
#include "store_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.hpp"

namespace gavelry::testing {

using namespace domain;

Stats recount(store::Store& store, DayWindow today) {
  Stats stats;
  const auto lots = must(store.list_lots({}));
  const auto bids = must(store.list_bids());
  for (const Lot& lot : lots) {
    ++stats.total_lots;
    ++stats.by_status[static_cast<std::size_t>(lot.status)];
    ++stats.by_platform[static_cast<std::size_t>(lot.platform)];
    if (lot.status == LotStatus::Sold) stats.total_revenue += lot.winning_bid.value_or(0);
    // The window is half-open: a lot created exactly at today.end belongs to the next day.
    if (lot.created_at >= today.start && lot.created_at < today.end) ++stats.lots_created_today;
  }
  // Read back from by_status, so these must follow the loop over the lots.
  stats.active_lots = stats.by_status[static_cast<std::size_t>(LotStatus::Live)];
  stats.total_sold = stats.by_status[static_cast<std::size_t>(LotStatus::Sold)];
  stats.total_no_sale = stats.by_status[static_cast<std::size_t>(LotStatus::NoSale)];
  for (const Bid& bid : bids) {
    ++stats.total_bids;
    if (bid.bid_at >= today.start && bid.bid_at < today.end) ++stats.bids_today;
  }
  // The store lists newest first, so the front of each list is the most recent; with three lots,
  // min gives 3 and the range stays inside the vector.
  stats.recent_lots.assign(lots.begin(),
                           lots.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, lots.size())));
  stats.recent_bids.assign(bids.begin(),
                           bids.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, bids.size())));
  return stats;
}

void expect_same_stats(const Stats& kept, const Stats& counted) {
  EXPECT_EQ(kept.lots_created_today, counted.lots_created_today);
  EXPECT_EQ(kept.bids_today, counted.bids_today);
  EXPECT_EQ(kept.active_lots, counted.active_lots);
  EXPECT_EQ(kept.total_lots, counted.total_lots);
  EXPECT_EQ(kept.total_bids, counted.total_bids);
  EXPECT_EQ(kept.total_sold, counted.total_sold);
  EXPECT_EQ(kept.total_no_sale, counted.total_no_sale);
  EXPECT_EQ(kept.total_revenue, counted.total_revenue);
  EXPECT_EQ(kept.by_status, counted.by_status);
  EXPECT_EQ(kept.by_platform, counted.by_platform);
  EXPECT_TRUE(kept.recent_lots == counted.recent_lots) << "recent lots differ";
  EXPECT_TRUE(kept.recent_bids == counted.recent_bids) << "recent bids differ";
}

void expect_lots_agree_with_bids(store::Store& store) {
  for (const Lot& lot : must(store.list_lots({}))) {
    const auto bids = must(store.list_lot_bids(lot.id));
    EXPECT_EQ(lot.bid_count, static_cast<std::int64_t>(bids.size())) << lot.lot_number;
    // A lot without bids is held only to a count of zero; its current_bid is not looked at.
    if (bids.empty()) continue;
    Cents highest = 0;
    for (const Bid& bid : bids) highest = std::max(highest, bid.amount);
    EXPECT_EQ(lot.current_bid, highest) << lot.lot_number;
    // One leader alone would not do: the loop below also requires that it holds the highest
    // amount.
    const auto leaders = std::count_if(bids.begin(), bids.end(), [](const Bid& bid) { return bid.is_winning; });
    EXPECT_EQ(leaders, 1) << lot.lot_number;
    for (const Bid& bid : bids) {
      if (bid.is_winning) {
        EXPECT_EQ(bid.amount, highest) << lot.lot_number;
      }
    }
  }
}

}  // namespace gavelry::testing
