// The dashboard's counts and a period's sums, added up from a store's rows.

#include "domain/tallies.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace gavelry::domain {
namespace {

// Platform and LotStatus index the arrays of Stats and PeriodSums.
template <class Enum>
std::size_t at(Enum value) {
  // Works only while the enumerators count up from zero in the order the expected arrays are
  // written in; reordering them would shift every expected column.
  return static_cast<std::size_t>(value);
}

// A template so that both tables can share it. It turns "no rows" into "no_rows", which lets the
// rows carry readable names; two names differing only in punctuation would collide.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

struct CountsCase {
  std::string name;
  // Each row gives status, platform, number of lots and revenue. The same pair may occur more than
  // once.
  std::vector<LotCount> rows;
  std::array<std::int64_t, kStatuses.size()> by_status;  // DRAFT, SCHEDULED, LIVE, ENDED, SOLD, NO_SALE
  std::array<std::int64_t, kPlatforms.size()> by_platform;  // WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER
  std::int64_t total_lots;
  Cents total_revenue;
};
// Prints the row's name on failure in place of the struct's bytes.
void PrintTo(const CountsCase& c, std::ostream* out) { *out << c.name; }

class LotCounts : public ::testing::TestWithParam<CountsCase> {};

// The active, sold and no-sale figures have no expected values of their own: they must match the
// Live, Sold and NoSale entries of by_status.
TEST_P(LotCounts, AddUpPerStatusPlatformAndInTotal) {
  const CountsCase& c = GetParam();
  const Stats stats = add_up_lot_counts(c.rows);
  EXPECT_EQ(stats.by_status, c.by_status);
  EXPECT_EQ(stats.by_platform, c.by_platform);
  EXPECT_EQ(stats.total_lots, c.total_lots);
  EXPECT_EQ(stats.total_revenue, c.total_revenue);
  EXPECT_EQ(stats.active_lots, c.by_status[at(LotStatus::Live)]);
  EXPECT_EQ(stats.total_sold, c.by_status[at(LotStatus::Sold)]);
  EXPECT_EQ(stats.total_no_sale, c.by_status[at(LotStatus::NoSale)]);
  // What the counts do not hold is the caller's to fill.
  EXPECT_EQ(stats.lots_created_today, 0);
  // Bids do not appear in the rows at all, so these figures must stay at zero here.
  EXPECT_EQ(stats.bids_today, 0);
  EXPECT_EQ(stats.total_bids, 0);
  EXPECT_TRUE(stats.recent_lots.empty());
  EXPECT_TRUE(stats.recent_bids.empty());
}

// Empty braces mean arrays of zeros. In the mixed case Live is 2 + 3 = 5, Sold is 4 + 1 = 5,
// Whatnot is 5 + 2 = 7 and Hibid is 3 + 4 = 7; the statuses and the platforms each add up to 18,
// and revenue is 10000 + 250 = 10250. The Scheduled row with no lots changes nothing. The last
// case repeats a pair, so counts must be added, not overwritten.
INSTANTIATE_TEST_SUITE_P(
    Table, LotCounts,
    ::testing::Values(
        CountsCase{"no rows", {}, {}, {}, 0, 0},
        CountsCase{"rows of nothing", {{LotStatus::Sold, Platform::Ebay, 0, 0}, {LotStatus::Live, Platform::Other, 0, 0}},
                   {}, {}, 0, 0},
        CountsCase{"one status on one platform",
                   {{LotStatus::Sold, Platform::Hibid, 3, 4500}},
                   {0, 0, 0, 0, 3, 0}, {0, 0, 3, 0, 0, 0}, 3, 4500},
        CountsCase{"several statuses and platforms",
                   {{LotStatus::Draft, Platform::Whatnot, 5, 0},
                    {LotStatus::Live, Platform::Whatnot, 2, 0},
                    {LotStatus::Live, Platform::Hibid, 3, 0},
                    {LotStatus::Ended, Platform::Proxibid, 1, 0},
                    {LotStatus::Sold, Platform::Hibid, 4, 10000},
                    {LotStatus::Sold, Platform::Other, 1, 250},
                    {LotStatus::NoSale, Platform::Ebay, 2, 0},
                    {LotStatus::Scheduled, Platform::Pellora, 0, 0}},
                   {5, 0, 5, 1, 5, 2}, {7, 2, 7, 1, 0, 1}, 18, 10250},
        CountsCase{"a status and platform in two rows add up",
                   {{LotStatus::Sold, Platform::Other, 2, 700}, {LotStatus::Sold, Platform::Other, 1, 300}},
                   {0, 0, 0, 0, 3, 0}, {0, 0, 0, 0, 0, 3}, 3, 1000}),
    case_name<CountsCase>);

struct PeriodCase {
  std::string name;
  std::vector<EndedLots> ended;
  std::vector<CreatedLots> created;
  // Covers the whole period, not one platform: the number of bids, then the number of lots bid on.
  BidCounts bids;
  PeriodTotals totals;
  // Each entry gives the lots created, then the revenue, at the platform's index.
  std::array<PlatformTotals, kPlatforms.size()> platforms;
};
void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.name; }

class Period : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(Period, AddsUpTotalsAndEachPlatform) {
  const PeriodCase& c = GetParam();
  const PeriodSums sums = add_up_period(c.ended, c.created, c.bids);
  const PeriodTotals& t = sums.totals;
  const PeriodTotals& e = c.totals;
  // Compared one by one so that a failure names the figure that is off.
  EXPECT_EQ(t.revenue, e.revenue);
  EXPECT_EQ(t.lots_sold, e.lots_sold);
  EXPECT_EQ(t.lots_ended, e.lots_ended);
  EXPECT_EQ(t.bids, e.bids);
  EXPECT_EQ(t.lots_bid_on, e.lots_bid_on);
  EXPECT_EQ(t.lots_created, e.lots_created);
  // Run time is kept as a sum beside the number of lots it covers, and no average is formed here.
  EXPECT_EQ(t.run_time_total, e.run_time_total);
  EXPECT_EQ(t.lots_with_run_time, e.lots_with_run_time);
  for (const Platform platform : kPlatforms) {
    // The assertions look the same on each pass of the loop, so the trace tells which platform
    // failed.
    SCOPED_TRACE(std::string(to_string(platform)));
    EXPECT_EQ(sums.platforms[at(platform)].lots_created, c.platforms[at(platform)].lots_created);
    EXPECT_EQ(sums.platforms[at(platform)].revenue, c.platforms[at(platform)].revenue);
  }
}

// Two platforms' ended lots, created lots on three, and their bids: once as a
// row per platform that has any, once with a row for every platform.
const std::vector<EndedLots> kEnded = {
    {.platform = Platform::Hibid, .lots_ended = 4, .lots_sold = 2, .revenue = 15000,
     .run_time_total = 3 * kDayMs, .lots_with_run_time = 3},
    {.platform = Platform::Whatnot, .lots_ended = 2, .lots_sold = 1, .revenue = 999,
     .run_time_total = kDayMs / 2, .lots_with_run_time = 2}};
// Sums of the rows: revenue 15000 + 999, sold 2 + 1, ended 4 + 2, created 5 + 2 + 1. Run time
// covers 3 + 2 = 5 lots although 6 ended, because one Hibid lot has none.
const PeriodTotals kTotals = {.revenue = 15999, .lots_sold = 3, .lots_ended = 6, .bids = 9, .lots_bid_on = 4,
                              .lots_created = 8, .run_time_total = 3 * kDayMs + kDayMs / 2,
                              .lots_with_run_time = 5};
//                                                 WHATNOT     EBAY    HIBID       PROXIBID PELLORA OTHER
const std::array<PlatformTotals, kPlatforms.size()> kPlatformTotals = {
    {{1, 999}, {0, 0}, {5, 15000}, {0, 0}, {0, 0}, {2, 0}}};

// The two middle cases expect identical sums, so a platform without a row must count the same as
// one with a row of zero; row order does not matter either. Ended and created lots are
// independent: Other has 2 created lots but no ended row, and the last case has no ended rows at
// all.
INSTANTIATE_TEST_SUITE_P(
    Table, Period,
    ::testing::Values(
        PeriodCase{"no rows", {}, {}, {}, {}, {}},
        PeriodCase{"bids alone", {}, {}, {7, 3}, {.bids = 7, .lots_bid_on = 3}, {}},
        PeriodCase{"rows for the platforms that have any", kEnded,
                   {{Platform::Hibid, 5}, {Platform::Other, 2}, {Platform::Whatnot, 1}}, {9, 4}, kTotals,
                   kPlatformTotals},
        PeriodCase{"a row for every platform", kEnded,
                   {{Platform::Whatnot, 1}, {Platform::Ebay, 0}, {Platform::Hibid, 5}, {Platform::Proxibid, 0},
                    {Platform::Pellora, 0}, {Platform::Other, 2}},
                   {9, 4}, kTotals, kPlatformTotals},
        PeriodCase{"created lots without any ended",
                   {},
                   {{Platform::Ebay, 3}},
                   {},
                   {.lots_created = 3},
                   {{{0, 0}, {3, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}),
    case_name<PeriodCase>);

}  // namespace
}  // namespace gavelry::domain
