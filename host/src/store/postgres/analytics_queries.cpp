#include "store/postgres/analytics_queries.hpp"

#include <string>

namespace gavelry::store::postgres {

using namespace domain;

namespace {

Result<std::size_t> platform_index(const Rows& rows, int row) {
  const std::string text = rows.text(row, 0);
  const auto platform = parse_platform(text);
  if (!platform) return fail(ErrorKind::Internal, "the store holds an unknown platform '" + text + "'");
  return static_cast<std::size_t>(*platform);
}

// Lots that ended in the span, per platform, off the index of ended lots.
Result<void> sum_ended(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  static const std::string kSql =
      "SELECT platform, count(*), count(*) FILTER (WHERE status = 'SOLD'), "
      "       coalesce(sum(winning_bid) FILTER (WHERE status = 'SOLD'), 0), "
      "       coalesce(sum(gavelry_ms(ended_at) - gavelry_ms(started_at)), 0), count(started_at) "
      "FROM lots WHERE ended_at >= gavelry_time($1::bigint) AND ended_at < gavelry_time($2::bigint) "
      "GROUP BY platform";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  for (int i = 0; i < rows->size(); ++i) {
    auto index = platform_index(*rows, i);
    if (!index) return fail(std::move(index.error()));
    std::int64_t figures[5] = {};
    for (int column = 1; column <= 5; ++column) {
      auto value = rows->int64(i, column);
      if (!value) return fail(std::move(value.error()));
      figures[column - 1] = *value;
    }
    totals.lots_ended += figures[0];
    totals.lots_sold += figures[1];
    totals.revenue += figures[2];
    totals.run_time_total += figures[3];
    totals.lots_with_run_time += figures[4];
    platforms[*index].revenue += figures[2];
  }
  return {};
}

Result<void> count_created(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  static const std::string kSql =
      "SELECT platform, count(*) FROM lots "
      "WHERE created_at >= gavelry_time($1::bigint) AND created_at < gavelry_time($2::bigint) GROUP BY platform";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  for (int i = 0; i < rows->size(); ++i) {
    auto index = platform_index(*rows, i);
    if (!index) return fail(std::move(index.error()));
    auto count = rows->int64(i, 1);
    if (!count) return fail(std::move(count.error()));
    platforms[*index].lots_created += *count;
    totals.lots_created += *count;
  }
  return {};
}

Result<void> count_bids(Connection& connection, Span span, PeriodTotals& totals) {
  static const std::string kSql =
      "SELECT count(*), count(DISTINCT lot_id) FROM bids "
      "WHERE bid_at >= gavelry_time($1::bigint) AND bid_at < gavelry_time($2::bigint)";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  auto bids = rows->int64(0, 0);
  if (!bids) return fail(std::move(bids.error()));
  auto lots = rows->int64(0, 1);
  if (!lots) return fail(std::move(lots.error()));
  totals.bids = *bids;
  totals.lots_bid_on = *lots;
  return {};
}

}  // namespace

Result<void> sum_period(Connection& connection, Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) {
  if (auto ended = sum_ended(connection, span, totals, platforms); !ended) return ended;
  if (auto created = count_created(connection, span, totals, platforms); !created) return created;
  return count_bids(connection, span, totals);
}

Result<Cents> sum_revenue(Connection& connection, Span span) {
  static const std::string kSql =
      "SELECT coalesce(sum(winning_bid) FILTER (WHERE status = 'SOLD'), 0) FROM lots "
      "WHERE ended_at >= gavelry_time($1::bigint) AND ended_at < gavelry_time($2::bigint)";
  auto rows = connection.query(kSql, Params().add(span.from).add(span.to));
  if (!rows) return fail(std::move(rows.error()));
  return rows->int64(0, 0);
}

}  // namespace gavelry::store::postgres
