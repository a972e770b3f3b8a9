// Analytics through the Store interface: lots and bids placed at chosen
// times around the edges of the periods and of their parts.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store_contract.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kNow = 1'800'000'000'000;
constexpr TimeMs kLength = 28 * kDayMs;  // four parts of exactly seven days
constexpr TimeMs kP0 = kNow - kLength;   // where the current period starts
constexpr const char* kDay = "20270115";

void expect_totals(const PeriodTotals& actual, const PeriodTotals& expected) {
  EXPECT_EQ(actual.revenue, expected.revenue) << "revenue";
  EXPECT_EQ(actual.lots_sold, expected.lots_sold) << "lots sold";
  EXPECT_EQ(actual.lots_ended, expected.lots_ended) << "lots ended";
  EXPECT_EQ(actual.bids, expected.bids) << "bids";
  EXPECT_EQ(actual.lots_bid_on, expected.lots_bid_on) << "lots bid on";
  EXPECT_EQ(actual.lots_created, expected.lots_created) << "lots created";
  EXPECT_EQ(actual.run_time_total, expected.run_time_total) << "run time";
  EXPECT_EQ(actual.lots_with_run_time, expected.lots_with_run_time) << "lots with a run time";
}

// Writes through the interface at the times given.
class Timeline {
 public:
  explicit Timeline(store::Store& store) : store_(store) {}

  RecordId lot(Platform platform, TimeMs created) {
    return must(store_.create_lot(new_lot("Lot", platform, 100), created, kDay)).id;
  }
  // Live at `live`, ended at `ended`.
  RecordId run(Platform platform, TimeMs created, TimeMs live, TimeMs ended) {
    const RecordId id = lot(platform, created);
    must(store_.change_status(id, {LotStatus::Live, {}, {}}, live));
    bids_placed_at_ = live;
    end_at_[id] = ended;
    return id;
  }
  void bid(RecordId id, Cents amount, TimeMs bid_at) {
    NewBid bid = new_bid("bidder", amount);
    bid.bid_at = bid_at;
    must(store_.place_bid(id, bid, bids_placed_at_));
  }
  void end(RecordId id) { must(store_.change_status(id, {LotStatus::Ended, {}, {}}, end_at_.at(id))); }
  void sell(RecordId id, std::optional<Cents> price = std::nullopt) {
    end(id);
    must(store_.change_status(id, {LotStatus::Sold, price, {}}, end_at_.at(id) + 1));
  }
  void no_sale(RecordId id) {
    end(id);
    must(store_.change_status(id, {LotStatus::NoSale, {}, {}}, end_at_.at(id) + 1));
  }

 private:
  store::Store& store_;
  TimeMs bids_placed_at_ = 0;
  std::map<RecordId, TimeMs> end_at_;
};

TEST_P(StoreContract, AnalyticsOfAnEmptyStoreAreZero) {
  const Analytics figures = must(store().analytics({kP0, kNow}, 4));
  EXPECT_EQ(figures.current, (Span{kP0, kNow}));
  EXPECT_EQ(figures.previous, (Span{kP0 - kLength, kP0}));
  expect_totals(figures.current_totals, {});
  expect_totals(figures.previous_totals, {});
  ASSERT_EQ(figures.trend.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(figures.trend[i].span, (Span{kP0 + 7 * kDayMs * TimeMs(i), kP0 + 7 * kDayMs * TimeMs(i + 1)}));
    EXPECT_EQ(figures.trend[i].revenue, 0);
  }
  for (const PlatformTotals& platform : figures.platforms) EXPECT_EQ(platform, PlatformTotals{});
}

TEST_P(StoreContract, AnalyticsSumEachPeriodPartAndPlatform) {
  Timeline t(store());
  using P = Platform;
  // Ended in the current period: A exactly at its start, B exactly where its
  // second part starts, C in its last millisecond; F without a sale; I
  // ended and left so.
  const RecordId a = t.run(P::Whatnot, kP0 - 2 * kDayMs, kP0 - kDayMs, kP0);
  const RecordId b = t.run(P::Hibid, kP0 + kDayMs, kP0 + kDayMs, kP0 + 7 * kDayMs);
  t.bid(b, 1000, kP0 + kDayMs + 1);
  t.bid(b, 2550, kP0 + kDayMs + 2);
  const RecordId c = t.run(P::Hibid, kP0 + 2 * kDayMs, kP0 + 2 * kDayMs, kNow - 1);
  t.bid(c, 600, kP0 + 2 * kDayMs + 5);
  const RecordId f = t.run(P::Whatnot, kP0 + 5 * kDayMs, kP0 + 5 * kDayMs, kP0 + 6 * kDayMs);
  const RecordId i = t.run(P::Other, kP0 + 10 * kDayMs, kP0 + 10 * kDayMs, kP0 + 12 * kDayMs);
  // D ends exactly when the period does: the next period's. Its bid too.
  const RecordId d = t.run(P::Pellora, kP0 + 3 * kDayMs, kP0 + 3 * kDayMs, kNow);
  t.bid(d, 500, kNow);
  // The previous period: E ends in its last millisecond, J well inside; a bid
  // exactly at its start counts, G created exactly at its start counts, K
  // created just before it does not.
  const RecordId e = t.run(P::Other, kP0 - 10 * kDayMs, kP0 - 10 * kDayMs, kP0 - 1);
  t.bid(e, 200, kP0 - kLength);
  t.bid(e, 300, kP0 - 2 * kDayMs);
  t.bid(a, 400, kP0 - 5);
  const RecordId j = t.run(P::Proxibid, kP0 - 20 * kDayMs, kP0 - 20 * kDayMs, kP0 - 10 * kDayMs);
  t.lot(P::Proxibid, kP0 - kLength);      // G
  t.lot(P::Proxibid, kP0 - kLength - 1);  // K
  t.lot(P::Proxibid, kNow);               // H: created as the period ends, not in it
  // A live lot that has not ended counts nowhere but in its creation.
  t.run(P::Pellora, kP0 - 3 * kDayMs, kP0 + kDayMs, kNow + 1);

  t.sell(a, 10000);
  t.sell(b);  // at its current bid, 2550
  t.sell(c, 700);
  t.no_sale(f);
  t.end(i);
  t.sell(d, 99999);
  t.sell(e, 5000);
  t.no_sale(j);

  const Analytics figures = must(store().analytics({kP0, kNow}, 4));
  SCOPED_TRACE("current");
  expect_totals(figures.current_totals, {.revenue = 10000 + 2550 + 700,
                                         .lots_sold = 3,
                                         .lots_ended = 5,
                                         .bids = 3,
                                         .lots_bid_on = 2,
                                         .lots_created = 5,  // B, C, D, F, I
                                         .run_time_total = (1 + 6 + 26 + 1 + 2) * kDayMs - 1,
                                         .lots_with_run_time = 5});
  SCOPED_TRACE("previous");
  expect_totals(figures.previous_totals, {.revenue = 5000,
                                          .lots_sold = 1,
                                          .lots_ended = 2,
                                          .bids = 3,
                                          .lots_bid_on = 2,
                                          .lots_created = 5,  // A, E, J, G and the live one
                                          .run_time_total = 20 * kDayMs - 1,
                                          .lots_with_run_time = 2});

  std::vector<Cents> trend;
  for (const RevenueBucket& bucket : figures.trend) trend.push_back(bucket.revenue);
  EXPECT_EQ(trend, (std::vector<Cents>{10000, 2550, 0, 700}));

  const std::array<PlatformTotals, kPlatforms.size()> platforms = {{
      {.lots_created = 1, .revenue = 10000},  // WHATNOT: F created; A sold
      {.lots_created = 0, .revenue = 0},      // EBAY
      {.lots_created = 2, .revenue = 3250},   // HIBID: B and C
      {.lots_created = 0, .revenue = 0},      // PROXIBID: H came at the end
      {.lots_created = 1, .revenue = 0},      // PELLORA: D, sold in the next period
      {.lots_created = 1, .revenue = 0},      // OTHER: I, ended unsold
  }};
  for (std::size_t p = 0; p < kPlatforms.size(); ++p) {
    EXPECT_EQ(figures.platforms[p].lots_created, platforms[p].lots_created) << to_string(kPlatforms[p]);
    EXPECT_EQ(figures.platforms[p].revenue, platforms[p].revenue) << to_string(kPlatforms[p]);
  }
}

TEST_P(StoreContract, AnalyticsPartsMeetWithoutGapOrOverlap) {
  // A period of 10 ms in 4 parts: edges 0, 2, 5, 7, 10. A sale in every
  // millisecond lands in exactly one part.
  const TimeMs from = kNow;
  Timeline t(store());
  for (TimeMs ms = 0; ms < 10; ++ms) {
    const RecordId id = t.run(Platform::Other, from - kDayMs, from - kDayMs, from + ms);
    t.sell(id, 100 + ms);
  }
  const Analytics figures = must(store().analytics({from, from + 10}, 4));
  std::vector<std::pair<TimeMs, Cents>> parts;
  for (const RevenueBucket& bucket : figures.trend) parts.emplace_back(bucket.span.from - from, bucket.revenue);
  EXPECT_EQ(parts, (std::vector<std::pair<TimeMs, Cents>>{
                       {0, 100 + 101}, {2, 102 + 103 + 104}, {5, 105 + 106}, {7, 107 + 108 + 109}}));
  EXPECT_EQ(figures.current_totals.revenue, 1045);
}

TEST_P(StoreContract, AnalyticsRefuseAPeriodThatEndsBeforeItStarts) {
  must_fail(store().analytics({kNow, kNow - 1}, 4), ErrorKind::InvalidArgument);
  must_fail(store().analytics({kP0, kNow}, 0), ErrorKind::InvalidArgument);
}

}  // namespace
}  // namespace gavelry::testing
