#pragma once
// The SQL of the analytics: sums over one span of time, each an index range
// scan (lots by end, lots by platform and creation, bids by time), run on the
// caller's connection inside the caller's read transaction.

#include <array>

#include "core/result.hpp"
#include "domain/analytics.hpp"
#include "store/backend.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// Every figure of `span` into `totals`, and its lots created and revenue per
// platform into `platforms`.
Result<void> sum_period(Connection& connection, domain::Span span, domain::PeriodTotals& totals,
                        PlatformTotalsArray& platforms);

// Winning bids of the SOLD lots that ended in `span`.
Result<domain::Cents> sum_revenue(Connection& connection, domain::Span span);

}  // namespace gavelry::store::sqlite
