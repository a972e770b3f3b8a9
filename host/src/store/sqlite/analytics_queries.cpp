#include "store/sqlite/analytics_queries.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace gavelry::store::sqlite {

using namespace domain;

namespace {

Result<std::size_t> platform_index(const Statement& row, int column) {
  const std::string text = row.text(column);
  const auto platform = parse_platform(text);
  if (!platform) return fail(ErrorKind::Internal, "the store holds an unknown platform '" + text + "'");
  return static_cast<std::size_t>(*platform);
}

// Lots that ended in the span, per platform: walks the covering index of
// ended lots, never the table.
Result<void> sum_ended(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  auto statement = connection.prepare(
      "SELECT platform, count(*), sum(status = 'SOLD'), "
      "       coalesce(sum(CASE WHEN status = 'SOLD' THEN winning_bid END), 0), "
      "       coalesce(sum(ended_at - started_at), 0), count(started_at) "
      "FROM lots WHERE ended_at >= ?1 AND ended_at < ?2 GROUP BY platform");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, span.from).bind(2, span.to);
  for (;;) {
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return {};
    auto index = platform_index(*statement, 0);
    if (!index) return fail(std::move(index.error()));
    totals.lots_ended += statement->int64(1);
    totals.lots_sold += statement->int64(2);
    totals.revenue += statement->int64(3);
    totals.run_time_total += statement->int64(4);
    totals.lots_with_run_time += statement->int64(5);
    platforms[*index].revenue += statement->int64(3);
  }
}

// Lots created in the span, per platform: one range of the platform index
// for each platform.
Result<void> count_created(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  for (std::size_t i = 0; i < kPlatforms.size(); ++i) {
    // Prepared once; each pass borrows it afresh, reset by the last one.
    auto statement = connection.prepare(
        "SELECT count(*) FROM lots WHERE platform = ?1 AND created_at >= ?2 AND created_at < ?3");
    if (!statement) return fail(std::move(statement.error()));
    statement->bind(1, to_string(kPlatforms[i])).bind(2, span.from).bind(3, span.to);
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return fail(ErrorKind::Internal, "a count returned no row");
    platforms[i].lots_created = statement->int64(0);
    totals.lots_created += platforms[i].lots_created;
  }
  return {};
}

// The bids' lots, read off the covering bid-time index and told apart here:
// count(DISTINCT) would build a B-tree of every bid's lot first, which costs
// SQLite over twice as long.
Result<void> count_bids(Connection& connection, Span span, PeriodTotals& totals) {
  auto statement = connection.prepare("SELECT lot_id FROM bids WHERE bid_at >= ?1 AND bid_at < ?2");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, span.from).bind(2, span.to);
  std::vector<RecordId> lots;
  for (;;) {
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) break;
    lots.push_back(statement->int64(0));
  }
  totals.bids = static_cast<std::int64_t>(lots.size());
  std::sort(lots.begin(), lots.end());
  totals.lots_bid_on = std::unique(lots.begin(), lots.end()) - lots.begin();
  return {};
}

}  // namespace

Result<void> sum_period(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  if (auto ended = sum_ended(connection, span, totals, platforms); !ended) return ended;
  if (auto created = count_created(connection, span, totals, platforms); !created) return created;
  return count_bids(connection, span, totals);
}

Result<Cents> sum_revenue(Connection& connection, Span span) {
  // The status is tested in the sum, not the WHERE clause, where it would
  // tempt the planner onto the status index and the table's rows.
  auto statement = connection.prepare(
      "SELECT coalesce(sum(CASE WHEN status = 'SOLD' THEN winning_bid END), 0) "
      "FROM lots WHERE ended_at >= ?1 AND ended_at < ?2");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, span.from).bind(2, span.to);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, "a sum returned no row");
  return statement->int64(0);
}

}  // namespace gavelry::store::sqlite
