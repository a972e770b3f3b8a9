/*
 * Derives the neighbouring and partial spans of a period and turns its raw sums into rounded
 * figures, in integers throughout. Every ratio in period_figures goes through divide_rounded, so
 * one rounding rule and one answer for a zero denominator hold for them all.
 */
#include "domain/analytics.hpp"

namespace gavelry::domain {

Span previous_span(Span span) { return {span.from - (span.to - span.from), span.from}; }

std::vector<Span> split_span(Span span, int parts) {
  if (parts < 1) parts = 1;
  const TimeMs length = span.to - span.from;
  std::vector<Span> spans;
  spans.reserve(static_cast<std::size_t>(parts));
  // Quotient and remainder keep length * i from overflowing for any span.
  const TimeMs step = length / parts;
  const TimeMs rest = length % parts;
  // A length of 10 in 4 parts has step 2 and rest 2, giving edges 0, 2, 5, 7 and 10. The last edge
  // is always span.to, since step * parts + rest is the length.
  const auto edge = [&](int i) { return span.from + step * i + rest * i / parts; };
  for (int i = 0; i < parts; ++i) spans.push_back({edge(i), edge(i + 1)});
  return spans;
}

std::int64_t divide_rounded(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return 0;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t quotient = numerator / denominator;
  const std::int64_t remainder = numerator % denominator;  // same sign as the numerator
  // |remainder| >= denominator - |remainder| means the fraction is at least a half.
  if (remainder > 0 && remainder >= denominator - remainder) return quotient + 1;
  // For -7 / 2 the quotient is -3 and the remainder -1; 1 >= 2 - 1 holds, so the result is -4.
  if (remainder < 0 && -remainder >= denominator + remainder) return quotient - 1;
  return quotient;
}

PeriodFigures period_figures(const PeriodTotals& t) {
  PeriodFigures f;
  f.revenue = t.revenue;
  f.lots_sold = t.lots_sold;
  f.lots_ended = t.lots_ended;
  // Scaling comes before the division to keep the tenth: 1 sold of 3 ended is 1000 / 3, or 333.
  f.conversion_rate_tenths = divide_rounded(t.lots_sold * 1000, t.lots_ended);
  f.bids = t.bids;
  f.bids_per_lot_tenths = divide_rounded(t.bids * 10, t.lots_bid_on);
  f.lots_created = t.lots_created;
  f.average_winning_bid = divide_rounded(t.revenue, t.lots_sold);
  f.average_run_days_tenths = divide_rounded(t.run_time_total * 10, t.lots_with_run_time * kDayMs);
  return f;
}

}  // namespace gavelry::domain
