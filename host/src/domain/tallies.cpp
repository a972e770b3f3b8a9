/*
 * Adds up rows of counts into dashboard figures and period sums, using each row's platform or
 * status as an array index. Rows may come in any order and repeat a platform, since every row is
 * added to what is there.
 */
#include "domain/tallies.hpp"

namespace gavelry::domain {
namespace {

// Platform and LotStatus are declared in the order of kPlatforms and
// kStatuses, so each is its own index.
template <class Enum>
std::size_t index_of(Enum value) {
  // Reordering either enum without its matching array would credit figures to the wrong entry.
  return static_cast<std::size_t>(value);
}

}  // namespace

Stats add_up_lot_counts(const std::vector<LotCount>& counts) {
  Stats stats;
  for (const LotCount& count : counts) {
    stats.by_status[index_of(count.status)] += count.lots;
    stats.by_platform[index_of(count.platform)] += count.lots;
    stats.total_lots += count.lots;
    stats.total_revenue += count.revenue;
  }
  // Read after the loop, once every platform's rows are in.
  stats.active_lots = stats.by_status[index_of(LotStatus::Live)];
  stats.total_sold = stats.by_status[index_of(LotStatus::Sold)];
  stats.total_no_sale = stats.by_status[index_of(LotStatus::NoSale)];
  return stats;
}

PeriodSums add_up_period(const std::vector<EndedLots>& ended, const std::vector<CreatedLots>& created,
                         BidCounts bids) {
  PeriodSums sums;
  for (const EndedLots& row : ended) {
    sums.totals.lots_ended += row.lots_ended;
    sums.totals.lots_sold += row.lots_sold;
    sums.totals.revenue += row.revenue;
    sums.totals.run_time_total += row.run_time_total;
    // Kept beside the run time total so that an average can be taken over the summed rows.
    sums.totals.lots_with_run_time += row.lots_with_run_time;
    sums.platforms[index_of(row.platform)].revenue += row.revenue;
  }
  for (const CreatedLots& row : created) {
    sums.platforms[index_of(row.platform)].lots_created += row.lots;
    sums.totals.lots_created += row.lots;
  }
  // Bids arrive already counted, without a platform, so they reach the totals alone.
  sums.totals.bids = bids.bids;
  sums.totals.lots_bid_on = bids.lots_bid_on;
  return sums;
}

}  // namespace gavelry::domain
