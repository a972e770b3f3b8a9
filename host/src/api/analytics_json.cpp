/*
 * Turns the analytics query into a number of days, and the computed figures into the JSON answer.
 * Reading the query either yields a permitted length or fails with an error that names the
 * parameter. Writing sends both periods through one helper, so current and previous have the same
 * shape. The objects keep insertion order, so the order of the assignments is the order of the
 * fields in the answer.
 */
#include "api/analytics_json.hpp"

#include <algorithm>
#include <array>

#include "codecs/date_time.hpp"
#include "codecs/money.hpp"

namespace gavelry::api {

using codecs::format_utc;
using codecs::money_json;

namespace {

using nlohmann::ordered_json;

constexpr std::array<std::string_view, 3> kDays = {"7", "30", "90"};

// 333 -> 33.3, 50 -> 5 (an integer when whole, as money is).
ordered_json tenths_json(std::int64_t tenths) {
  if (tenths % 10 == 0) return tenths / 10;
  return static_cast<double>(tenths) / 10.0;
}

ordered_json period_json(const domain::PeriodTotals& totals) {
  // The rates arrive as integers counted in tenths, and only tenths_json turns them into decimals.
  const domain::PeriodFigures f = domain::period_figures(totals);
  ordered_json out;
  out["revenue"] = money_json(f.revenue);
  out["lotsSold"] = f.lots_sold;
  out["lotsEnded"] = f.lots_ended;
  out["conversionRate"] = tenths_json(f.conversion_rate_tenths);
  out["bids"] = f.bids;
  out["bidsPerLot"] = tenths_json(f.bids_per_lot_tenths);
  out["lotsCreated"] = f.lots_created;
  out["averageWinningBid"] = money_json(f.average_winning_bid);
  out["averageDurationDays"] = tenths_json(f.average_run_days_tenths);
  return out;
}

}  // namespace

Result<int> read_analytics_days(const std::vector<QueryParam>& query) {
  const QueryParam* found = nullptr;
  for (const QueryParam& param : query) {
    if (param.name != "days") continue;
    if (found) {
      return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.",
                  {{"days", "is given more than once"}});
    }
    // The loop goes on after a match so that a second days is refused, even one with the same
    // value.
    found = &param;
  }
  // The comparison is on text, so 07 is refused just as 14 is, and std::stoi below only gets
  // digits it can convert.
  if (!found || std::find(kDays.begin(), kDays.end(), found->value) == kDays.end()) {
    return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.", {{"days", "must be 7, 30 or 90"}});
  }
  return std::stoi(found->value);
}

ordered_json analytics_json(const domain::Analytics& analytics, int days) {
  ordered_json trend = ordered_json::array();
  for (const auto& bucket : analytics.trend) {
    trend.push_back({{"from", format_utc(bucket.span.from)},
                     {"to", format_utc(bucket.span.to)},
                     {"revenue", money_json(bucket.revenue)}});
  }
  ordered_json platforms = ordered_json::array();
  for (std::size_t i = 0; i < domain::kPlatforms.size(); ++i) {
    // One index reads both the name and the figures, so analytics.platforms must stand in the
    // order of kPlatforms.
    platforms.push_back({{"platform", domain::to_string(domain::kPlatforms[i])},
                         {"lots", analytics.platforms[i].lots_created},
                         {"revenue", money_json(analytics.platforms[i].revenue)}});
  }
  ordered_json out;
  out["days"] = days;
  out["from"] = format_utc(analytics.current.from);
  out["to"] = format_utc(analytics.current.to);
  out["current"] = period_json(analytics.current_totals);
  out["previous"] = period_json(analytics.previous_totals);
  out["trend"] = std::move(trend);
  out["platforms"] = std::move(platforms);
  return out;
}

}  // namespace gavelry::api
