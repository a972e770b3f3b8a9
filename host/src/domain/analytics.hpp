#pragma once
// Business figures over spans of time: the sums a store reads for a period
// and the rates and averages the analytics page shows, derived from them by
// integer arithmetic so that every store rounds alike.

#include <array>
#include <cstdint>
#include <vector>

#include "domain/records.hpp"

namespace gavelry::domain {

inline constexpr TimeMs kDayMs = 86'400'000;

// [from, to)
struct Span {
  TimeMs from = 0;
  TimeMs to = 0;
  bool operator==(const Span&) const = default;
};

// What a store sums over one period. A lot counts as ended in the period
// when the time it reached ENDED falls inside it, whatever it became after.
struct PeriodTotals {
  Cents revenue = 0;                  // winning bids of the SOLD lots ended in the period
  std::int64_t lots_sold = 0;         // SOLD lots ended in the period
  std::int64_t lots_ended = 0;        // ENDED, SOLD or NO_SALE lots ended in the period
  std::int64_t bids = 0;              // bids placed in the period
  std::int64_t lots_bid_on = 0;       // distinct lots those bids went to
  std::int64_t lots_created = 0;      // lots created in the period
  TimeMs run_time_total = 0;          // sum of (end - start) over the ended lots with a start
  std::int64_t lots_with_run_time = 0;

  bool operator==(const PeriodTotals&) const = default;
};

struct PlatformTotals {
  std::int64_t lots_created = 0;  // in the current period
  Cents revenue = 0;              // its part of the current period's revenue

  bool operator==(const PlatformTotals&) const = default;
};

struct RevenueBucket {
  Span span;
  Cents revenue = 0;
  bool operator==(const RevenueBucket&) const = default;
};

struct Analytics {
  Span current;   // the period asked for
  Span previous;  // the period of equal length just before it
  PeriodTotals current_totals;
  PeriodTotals previous_totals;
  std::vector<RevenueBucket> trend;                          // the current period in equal parts, oldest first
  std::array<PlatformTotals, kPlatforms.size()> platforms{};  // indexed like kPlatforms

  bool operator==(const Analytics&) const = default;
};

// The period of the same length that ends where `span` begins.
Span previous_span(Span span);

// `span` cut into `parts` (>= 1) adjoining spans, oldest first; the edges are
// from + length * i / parts rounded down, so every instant lies in exactly one.
std::vector<Span> split_span(Span span, int parts);

// The figures the page shows; the "tenths" are the value times ten, rounded
// half away from zero, so 33.3 % is 333.
struct PeriodFigures {
  Cents revenue = 0;
  std::int64_t lots_sold = 0;
  std::int64_t lots_ended = 0;
  std::int64_t conversion_rate_tenths = 0;  // lots_sold / lots_ended * 100; 0 when none ended
  std::int64_t bids = 0;
  std::int64_t bids_per_lot_tenths = 0;     // bids / lots_bid_on; 0 when none
  std::int64_t lots_created = 0;
  Cents average_winning_bid = 0;            // revenue / lots_sold to the cent; 0 when none sold
  std::int64_t average_run_days_tenths = 0; // mean run time in days; 0 when none

  bool operator==(const PeriodFigures&) const = default;
};

PeriodFigures period_figures(const PeriodTotals& totals);

// numerator / denominator rounded to the nearest integer, halves away from
// zero; 0 when the denominator is 0. Exact for every int64 pair whose
// quotient fits.
std::int64_t divide_rounded(std::int64_t numerator, std::int64_t denominator);

}  // namespace gavelry::domain
