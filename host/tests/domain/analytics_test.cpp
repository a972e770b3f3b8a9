// The analytics arithmetic: spans, parts, and the rates and averages shown.

#include "domain/analytics.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>

namespace gavelry::domain {
namespace {

// The sign follows the quotient: 5 / -2 is -2.5 and gives -3, while -5 / -2 gives 3. A zero
// denominator yields 0 instead of trapping. The kMax rows rule out adding half the denominator
// first, since kMax - 1 plus kMax / 2 would overflow; kMax / 2 over kMax is just under a half, as
// kMax is odd, and so gives 0.
TEST(DivideRounded, RoundsHalvesAwayFromZero) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::int64_t numerator, denominator, expected;
  } cases[] = {
      {0, 7, 0},   {1, 3, 0},   {1, 2, 1},   {2, 3, 1},    {5, 2, 3},   {7, 2, 4},     {-1, 2, -1},
      {-1, 3, 0},  {-5, 2, -3}, {5, -2, -3}, {-5, -2, 3},  {9, 0, 0},   {1000, 3, 333}, {2000, 3, 667},
      {kMax, 1, kMax}, {kMax, 2, kMax / 2 + 1}, {kMax - 1, kMax, 1}, {kMax / 2, kMax, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(divide_rounded(c.numerator, c.denominator), c.expected) << c.numerator << " / " << c.denominator;
  }
}

// Each edge is the start plus length * i / parts, rounded down. For 100 to 110 in 4 the offsets
// 2.5, 5 and 7.5 become 102, 105 and 107, and the last edge is exactly the end.
TEST(SplitSpan, EdgesRoundDownAndCoverTheSpanOnce) {
  const struct {
    Span span;
    int parts;
    std::vector<TimeMs> edges;
  } cases[] = {
      {{0, 28}, 4, {0, 7, 14, 21, 28}},
      {{100, 110}, 4, {100, 102, 105, 107, 110}},
      {{0, 3}, 4, {0, 0, 1, 2, 3}},  // parts may be empty, never overlap
      {{-8, 0}, 2, {-8, -4, 0}},
      {{5, 5}, 4, {5, 5, 5, 5, 5}},
      {{0, 90 * kDayMs}, 4, {0, 1'944'000'000, 3'888'000'000, 5'832'000'000, 7'776'000'000}},
      {{0, 7}, 1, {0, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.span.from) + ".." + std::to_string(c.span.to) + " in " + std::to_string(c.parts));
    const std::vector<Span> parts = split_span(c.span, c.parts);
    // There is one more edge than there are parts. This must be an ASSERT, since the loop below
    // reads edges[i + 1] and would run past the end on a mismatch.
    ASSERT_EQ(parts.size() + 1, c.edges.size());
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i], (Span{c.edges[i], c.edges[i + 1]}));
  }
  // No overflow for a span as long as time can be.
  const Span all{std::numeric_limits<TimeMs>::min() / 2, std::numeric_limits<TimeMs>::max() / 2};
  // Halving both limits makes the length equal to the largest TimeMs, so it still fits, but
  // multiplying it by a part number before dividing would not.
  EXPECT_EQ(split_span(all, 4).back().to, all.to);
  // The previous span has the same length, 30, and ends where the given one starts.
  EXPECT_EQ(previous_span({100, 130}), (Span{70, 100}));
}

struct FiguresCase {
  std::string name;
  PeriodTotals totals;
  PeriodFigures expected;
};
// GoogleTest finds this by argument lookup and prints the case name on a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FiguresCase& c, std::ostream* out) { *out << c.name; }

class Figures : public ::testing::TestWithParam<FiguresCase> {};

// The fields are compared one by one so that a failure names the figure that is off.
TEST_P(Figures, DeriveRatesAndAverages) {
  const PeriodFigures f = period_figures(GetParam().totals);
  const PeriodFigures& e = GetParam().expected;
  EXPECT_EQ(f.revenue, e.revenue);
  EXPECT_EQ(f.lots_sold, e.lots_sold);
  EXPECT_EQ(f.lots_ended, e.lots_ended);
  EXPECT_EQ(f.conversion_rate_tenths, e.conversion_rate_tenths);
  EXPECT_EQ(f.bids, e.bids);
  EXPECT_EQ(f.bids_per_lot_tenths, e.bids_per_lot_tenths);
  EXPECT_EQ(f.lots_created, e.lots_created);
  EXPECT_EQ(f.average_winning_bid, e.average_winning_bid);
  EXPECT_EQ(f.average_run_days_tenths, e.average_run_days_tenths);
}

// Rates and averages are in tenths: 1 sold of 3 ended is 333, or 33.3 percent. Each average has
// its own divisor: 5 bids over 2 lots bid on give 25, though 3 ended, and 3 days over the 2 lots
// with a run time give 15, though 4 ended. Rounding must happen once, at the end: a total of
// 8,639,999 ms over 2 lots is just under half a tenth of a day and gives 0, but rounding the mean
// to 4,320,000 ms first would make it 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Figures,
    ::testing::Values(
        FiguresCase{"nothing", {}, {}},
        FiguresCase{"a third sold",
                    {.revenue = 10000, .lots_sold = 1, .lots_ended = 3, .bids = 4, .lots_bid_on = 3, .lots_created = 2,
                     .run_time_total = 3 * kDayMs, .lots_with_run_time = 3},
                    {.revenue = 10000, .lots_sold = 1, .lots_ended = 3, .conversion_rate_tenths = 333, .bids = 4,
                     .bids_per_lot_tenths = 13, .lots_created = 2, .average_winning_bid = 10000,
                     .average_run_days_tenths = 10}},
        FiguresCase{"two thirds and cents that round up",
                    {.revenue = 1001, .lots_sold = 2, .lots_ended = 3, .bids = 5, .lots_bid_on = 2,
                     .run_time_total = kDayMs / 4 + kDayMs / 10, .lots_with_run_time = 1},
                    {.revenue = 1001, .lots_sold = 2, .lots_ended = 3, .conversion_rate_tenths = 667, .bids = 5,
                     .bids_per_lot_tenths = 25, .average_winning_bid = 501, .average_run_days_tenths = 4}},
        FiguresCase{"a mean of a twentieth of a day rounds up",
                    {.run_time_total = 2 * (kDayMs / 20), .lots_with_run_time = 2},
                    {.average_run_days_tenths = 1}},
        FiguresCase{"a mean just under a twentieth of a day rounds down",
                    {.run_time_total = 2 * (kDayMs / 20) - 1, .lots_with_run_time = 2},
                    {.average_run_days_tenths = 0}},
        FiguresCase{"every lot sold",
                    {.revenue = 4528050, .lots_sold = 7, .lots_ended = 7, .bids = 0, .lots_bid_on = 0,
                     .run_time_total = 7 * 45 * kDayMs / 10, .lots_with_run_time = 7},
                    {.revenue = 4528050, .lots_sold = 7, .lots_ended = 7, .conversion_rate_tenths = 1000,
                     .average_winning_bid = 646864, .average_run_days_tenths = 45}},
        FiguresCase{"ended without a start time count, but not in the duration",
                    {.lots_ended = 4, .run_time_total = 3 * kDayMs, .lots_with_run_time = 2},
                    {.lots_ended = 4, .average_run_days_tenths = 15}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "a third
      // sold" becomes "a_third_sold". Names must stay distinct after this replacement.
      std::string name = info.param.name;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace gavelry::domain
