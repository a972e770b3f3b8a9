#pragma once
// The SQL of the analytics on PostgreSQL: what one span of time holds, run on
// the caller's connection inside the caller's snapshot. The store adds the
// rows up.

#include <vector>

#include "core/result.hpp"
#include "domain/analytics.hpp"
#include "domain/tallies.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

// The lots that ended in `span`, a row per platform that has any.
Result<std::vector<domain::EndedLots>> sum_ended(Connection& connection, domain::Span span);
// The lots created in `span`, a row per platform that has any.
Result<std::vector<domain::CreatedLots>> count_created(Connection& connection, domain::Span span);
// The bids placed in `span` and the lots they went to.
Result<domain::BidCounts> count_bids(Connection& connection, domain::Span span);

// Winning bids of the SOLD lots that ended in `span`.
Result<domain::Cents> sum_revenue(Connection& connection, domain::Span span);

}  // namespace gavelry::store::postgres
