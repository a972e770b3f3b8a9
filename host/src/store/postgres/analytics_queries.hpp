#pragma once
// The SQL of the analytics on PostgreSQL: sums over one span of time, run on
// the caller's connection inside the caller's snapshot.

#include <array>

#include "core/result.hpp"
#include "domain/analytics.hpp"
#include "store/backend.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

// Every figure of `span` into `totals`, and its lots created and revenue per
// platform into `platforms`.
Result<void> sum_period(Connection& connection, domain::Span span, domain::PeriodTotals& totals,
                        PlatformTotalsArray& platforms);

// Winning bids of the SOLD lots that ended in `span`.
Result<domain::Cents> sum_revenue(Connection& connection, domain::Span span);

}  // namespace gavelry::store::postgres
