#include "store/sqlite/analytics_queries.hpp"

#include <algorithm>
#include <string>

#include "store/sqlite/rows.hpp"

namespace gavelry::store::sqlite {

using namespace domain;

// Walks the covering index of ended lots, never the table.
Result<std::vector<EndedLots>> sum_ended(Connection& connection, Span span) {
  auto statement = connection.prepare(
      "SELECT platform, count(*), sum(status = 'SOLD'), "
      "       coalesce(sum(CASE WHEN status = 'SOLD' THEN winning_bid END), 0), "
      "       coalesce(sum(ended_at - started_at), 0), count(started_at) "
      "FROM lots WHERE ended_at >= ?1 AND ended_at < ?2 GROUP BY platform");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, span.from).bind(2, span.to);
  std::vector<EndedLots> rows;
  for (;;) {
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return rows;
    auto platform = platform_at(*statement, 0);
    if (!platform) return fail(std::move(platform.error()));
    rows.push_back({.platform = *platform,
                    .lots_ended = statement->int64(1),
                    .lots_sold = statement->int64(2),
                    .revenue = statement->int64(3),
                    .run_time_total = statement->int64(4),
                    .lots_with_run_time = statement->int64(5)});
  }
}

// One range of the platform index for each platform.
Result<std::vector<CreatedLots>> count_created(Connection& connection, Span span) {
  std::vector<CreatedLots> rows;
  for (const Platform platform : kPlatforms) {
    // Prepared once; each pass borrows it afresh, reset by the last one.
    auto statement = connection.prepare(
        "SELECT count(*) FROM lots WHERE platform = ?1 AND created_at >= ?2 AND created_at < ?3");
    if (!statement) return fail(std::move(statement.error()));
    statement->bind(1, to_string(platform)).bind(2, span.from).bind(3, span.to);
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return fail(ErrorKind::Internal, "a count returned no row");
    rows.push_back({platform, statement->int64(0)});
  }
  return rows;
}

// The bids' lots, read off the covering bid-time index and told apart here:
// count(DISTINCT) would build a B-tree of every bid's lot first, which costs
// SQLite over twice as long.
Result<BidCounts> count_bids(Connection& connection, Span span) {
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
  const auto bids = static_cast<std::int64_t>(lots.size());
  std::sort(lots.begin(), lots.end());
  return BidCounts{bids, static_cast<std::int64_t>(std::unique(lots.begin(), lots.end()) - lots.begin())};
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
