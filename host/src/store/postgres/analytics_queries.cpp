/*
 * Computes the figures of one time span with four aggregate queries on the caller's connection.
 * The span is half-open, from included and to excluded, so a row on the border of two adjoining
 * spans counts in just one. Each SQL text is a constant, which lets Connection::query find its
 * prepared statement again. The first failed query or unreadable value ends the function with that
 * error, and no partial result is returned.
 */
#include "store/postgres/analytics_queries.hpp"

#include <string>

#include "store/postgres/rows.hpp"

namespace gavelry::store::postgres {

using namespace domain;

// Read off the index of ended lots.
Result<std::vector<EndedLots>> sum_ended(Connection& connection, Span span) {
  // A sum over no rows is NULL, which Rows::int64 would refuse, hence the coalesce. A lot without
  // started_at adds nothing to the run time and is left out of count(started_at), so an average
  // can divide by the right number. Two lots sold at 500 and 700 plus an unsold one never started
  // give 3, 2, 1200, the run time of the two, and 2.
  static const std::string kSql =
      "SELECT platform, count(*), count(*) FILTER (WHERE status = 'SOLD'), "
      "       coalesce(sum(winning_bid) FILTER (WHERE status = 'SOLD'), 0), "
      "       coalesce(sum(gavelry_ms(ended_at) - gavelry_ms(started_at)), 0), count(started_at) "
      "FROM lots WHERE ended_at >= gavelry_time($1::bigint) AND ended_at < gavelry_time($2::bigint) "
      "GROUP BY platform";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  std::vector<EndedLots> ended;
  for (int i = 0; i < rows->size(); ++i) {
    auto platform = platform_at(*rows, i, 0);
    if (!platform) return fail(std::move(platform.error()));
    // Column 0 is the platform, so column n lands in figures[n - 1]; the order must match the
    // SELECT list.
    std::int64_t figures[5] = {};
    for (int column = 1; column <= 5; ++column) {
      auto value = rows->int64(i, column);
      if (!value) return fail(std::move(value.error()));
      figures[column - 1] = *value;
    }
    ended.push_back({.platform = *platform,
                     .lots_ended = figures[0],
                     .lots_sold = figures[1],
                     .revenue = figures[2],
                     .run_time_total = figures[3],
                     .lots_with_run_time = figures[4]});
  }
  return ended;
}

Result<std::vector<CreatedLots>> count_created(Connection& connection, Span span) {
  static const std::string kSql =
      "SELECT platform, count(*) FROM lots "
      "WHERE created_at >= gavelry_time($1::bigint) AND created_at < gavelry_time($2::bigint) GROUP BY platform";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  std::vector<CreatedLots> created;
  for (int i = 0; i < rows->size(); ++i) {
    auto platform = platform_at(*rows, i, 0);
    if (!platform) return fail(std::move(platform.error()));
    auto count = rows->int64(i, 1);
    if (!count) return fail(std::move(count.error()));
    created.push_back({*platform, *count});
  }
  return created;
}

Result<BidCounts> count_bids(Connection& connection, Span span) {
  // Five bids on two lots give 5 and 2. The lot counts of adjoining spans cannot be added up,
  // since a lot with bids in both would count twice.
  static const std::string kSql =
      "SELECT count(*), count(DISTINCT lot_id) FROM bids "
      "WHERE bid_at >= gavelry_time($1::bigint) AND bid_at < gavelry_time($2::bigint)";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  // Without GROUP BY an aggregate returns exactly one row even when nothing matches, so row 0
  // exists.
  auto bids = rows->int64(0, 0);
  if (!bids) return fail(std::move(bids.error()));
  auto lots = rows->int64(0, 1);
  if (!lots) return fail(std::move(lots.error()));
  return BidCounts{*bids, *lots};
}

Result<Cents> sum_revenue(Connection& connection, Span span) {
  // The same filter as the revenue in sum_ended, so within one snapshot this equals that figure
  // summed over the platforms.
  static const std::string kSql =
      "SELECT coalesce(sum(winning_bid) FILTER (WHERE status = 'SOLD'), 0) FROM lots "
      "WHERE ended_at >= gavelry_time($1::bigint) AND ended_at < gavelry_time($2::bigint)";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  return rows->int64(0, 0);
}

}  // namespace gavelry::store::postgres
