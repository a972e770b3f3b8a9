#pragma once
// Checks of a store's figures against its own records, for any Store.

#include "domain/records.hpp"
#include "store/store.hpp"

namespace gavelry::testing {

// The figures as a naive count over every lot and bid would give them.
domain::Stats recount(store::Store& store, domain::DayWindow today);

// Field by field, so that a failure says which figure is off.
void expect_same_stats(const domain::Stats& kept, const domain::Stats& counted);

// Every lot's bid figures agree with its bids: count, current bid, one leader.
void expect_lots_agree_with_bids(store::Store& store);

}  // namespace gavelry::testing
