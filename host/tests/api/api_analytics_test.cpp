// GET /api/analytics as a whole answer over the fake store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/date_time.hpp"
#include "api_fixture.hpp"

namespace gavelry::api {
namespace {

using nlohmann::json;
using testing::ApiTest;
using testing::body_of;
using testing::request;

// The value is matched strictly: "030", "30.0" and "+30" are refused though each equals 30, and a
// repeated parameter is refused even when both values are allowed. The name is case-sensitive,
// while an unknown parameter beside a good one is ignored.
TEST_F(ApiTest, AnalyticsTakeOnly7Or30Or90Days) {
  const struct {
    std::string query;
    int status;
  } cases[] = {
      {"?days=7", 200},     {"?days=30", 200},  {"?days=90", 200},         {"?days=30&x=1", 200},
      {"", 422},            {"?days=", 422},    {"?days=0", 422},          {"?days=14", 422},
      {"?days=365", 422},   {"?days=030", 422}, {"?days=30.0", 422},       {"?days=+30", 422},
      {"?days=-7", 422},    {"?days=7d", 422},  {"?days=7&days=30", 422},  {"?Days=7", 422},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const serve::Response response = handle(request("GET", "/api/analytics" + c.query));
    check_shape(response);
    EXPECT_EQ(response.status, c.status);
    if (c.status == 422) {
      const json errors = body_of(response)["errors"];
      // Stops the test before errors[0] is read from a list that may be empty.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0]["field"], "days");
    }
  }
}

// The period ends at the fixed clock's now and starts a whole number of 24-hour days earlier,
// whatever the length asked for; the number of trend buckets stays 4.
TEST_F(ApiTest, AnalyticsAskForThePeriodBeforeNowInFourParts) {
  for (const int days : {7, 30, 90}) {
    SCOPED_TRACE(days);
    ASSERT_EQ(status_of(request("GET", "/api/analytics?days=" + std::to_string(days))), 200);
    EXPECT_EQ(store.period, (domain::Span{clock.time - days * domain::kDayMs, clock.time}));
    EXPECT_EQ(store.buckets, 4);
  }
}

// Amounts are held in hundredths, so 1250050 is answered as 12500.5. The current rates follow from
// the totals: 1 sold of 3 ended is 33.3 percent, 4 bids over 3 lots bid on is 1.3, and three and a
// half days over 1 lot is 3.5.
TEST_F(ApiTest, AnalyticsAnswerEveryFigureInItsShape) {
  domain::Analytics& f = store.figures;
  f.current_totals = {.revenue = 1250050, .lots_sold = 1, .lots_ended = 3, .bids = 4, .lots_bid_on = 3,
                      .lots_created = 6, .run_time_total = 3 * domain::kDayMs + domain::kDayMs / 2,
                      .lots_with_run_time = 1};
  // The totals left out test the empty cases: averages with nothing to divide by must be answered
  // as 0. Revenue of 99 over 2 sold lots is 0.495, which is answered as 0.5.
  f.previous_totals = {.revenue = 99, .lots_sold = 2, .lots_ended = 2};
  const domain::TimeMs day = domain::kDayMs;
  const domain::TimeMs to = clock.time;
  const domain::TimeMs from = to - 30 * day;
  // Each bucket lasts 7.5 days, hence the ends at 02:30 and 14:30 by turns. Multiplying before
  // dividing makes one bucket's end equal the next one's start, and the last end equal to the
  // period's end. Only the second bucket has revenue.
  for (int i = 0; i < 4; ++i) {
    f.trend.push_back({{from + i * 30 * day / 4, from + (i + 1) * 30 * day / 4}, i == 1 ? 1250050 : 0});
  }
  // The array is indexed by the enum's value. The four platforms not set here must still appear in
  // the answer, with zeros.
  f.platforms[static_cast<std::size_t>(domain::Platform::Hibid)] = {.lots_created = 2, .revenue = 1250050};
  f.platforms[static_cast<std::size_t>(domain::Platform::Other)] = {.lots_created = 4, .revenue = 0};

  const serve::Response response = handle(request("GET", "/api/analytics?days=30"));
  const json body = body_of(response);
  const json expected = json::parse(R"({
    "days": 30,
    "from": "2026-11-15T14:30:00.000Z", "to": "2026-12-15T14:30:00.000Z",
    "current": {"revenue": 12500.5, "lotsSold": 1, "lotsEnded": 3, "conversionRate": 33.3, "bids": 4,
                "bidsPerLot": 1.3, "lotsCreated": 6, "averageWinningBid": 12500.5, "averageDurationDays": 3.5},
    "previous": {"revenue": 0.99, "lotsSold": 2, "lotsEnded": 2, "conversionRate": 100, "bids": 0,
                 "bidsPerLot": 0, "lotsCreated": 0, "averageWinningBid": 0.5, "averageDurationDays": 0},
    "trend": [
      {"from": "2026-11-15T14:30:00.000Z", "to": "2026-11-23T02:30:00.000Z", "revenue": 0},
      {"from": "2026-11-23T02:30:00.000Z", "to": "2026-11-30T14:30:00.000Z", "revenue": 12500.5},
      {"from": "2026-11-30T14:30:00.000Z", "to": "2026-12-08T02:30:00.000Z", "revenue": 0},
      {"from": "2026-12-08T02:30:00.000Z", "to": "2026-12-15T14:30:00.000Z", "revenue": 0}],
    "platforms": [
      {"platform": "WHATNOT", "lots": 0, "revenue": 0},
      {"platform": "EBAY", "lots": 0, "revenue": 0},
      {"platform": "HIBID", "lots": 2, "revenue": 12500.5},
      {"platform": "PROXIBID", "lots": 0, "revenue": 0},
      {"platform": "PELLORA", "lots": 0, "revenue": 0},
      {"platform": "OTHER", "lots": 4, "revenue": 0}]
  })");
  // This comparison ignores the order of object members but not of array items, so the trend and
  // the platforms must come in exactly this order.
  EXPECT_EQ(body, expected);
  // The members in the order the contract lists them, for a person reading the answer.
  const auto ordered = nlohmann::ordered_json::parse(response.body.begin(), response.body.end());
  // Needs ordered_json, as plain json sorts its keys and would lose the order written in the body.
  std::vector<std::string> keys;
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"days", "from", "to", "current", "previous", "trend", "platforms"}));
}

// The query is valid, so the 503 can only come from the store's error; status_of also checks that
// it has the shape of a problem.
TEST_F(ApiTest, AnalyticsPassOnTheStoresRefusal) {
  store.failure = Error{ErrorKind::Unavailable, "busy", {}};
  EXPECT_EQ(status_of(request("GET", "/api/analytics?days=7")), 503);
}

}  // namespace
}  // namespace gavelry::api
