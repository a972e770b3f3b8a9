#pragma once
// The dashboard's counts and a period's sums, added up from the rows a store
// reads: each database hands over only what its SQL reads, and the adding up
// is done once, here, so that both answer alike.

#include <array>
#include <cstdint>
#include <vector>

#include "domain/analytics.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// The lots of one status on one platform, and the winning bids of those of
// them that are SOLD: the counts a store keeps up to date as lots change.
struct LotCount {
  LotStatus status = LotStatus::Draft;
  Platform platform = Platform::Other;
  std::int64_t lots = 0;
  Cents revenue = 0;

  bool operator==(const LotCount&) const = default;
};

// The counts per status and platform, their totals and the revenue; the
// other members of Stats stay zero or empty for the caller to fill.
Stats add_up_lot_counts(const std::vector<LotCount>& counts);

// One platform's lots that ended in a period (see PeriodTotals).
struct EndedLots {
  Platform platform = Platform::Other;
  std::int64_t lots_ended = 0;
  std::int64_t lots_sold = 0;
  Cents revenue = 0;
  TimeMs run_time_total = 0;
  std::int64_t lots_with_run_time = 0;

  bool operator==(const EndedLots&) const = default;
};

// One platform's lots created in a period.
struct CreatedLots {
  Platform platform = Platform::Other;
  std::int64_t lots = 0;

  bool operator==(const CreatedLots&) const = default;
};

// The bids placed in a period and the distinct lots they went to.
struct BidCounts {
  std::int64_t bids = 0;
  std::int64_t lots_bid_on = 0;

  bool operator==(const BidCounts&) const = default;
};

struct PeriodSums {
  PeriodTotals totals;
  std::array<PlatformTotals, kPlatforms.size()> platforms{};  // indexed like kPlatforms

  bool operator==(const PeriodSums&) const = default;
};

// A period's figures from its rows. A platform may have several rows or
// none: its figures are the sum of its rows.
PeriodSums add_up_period(const std::vector<EndedLots>& ended, const std::vector<CreatedLots>& created,
                         BidCounts bids);

}  // namespace gavelry::domain
