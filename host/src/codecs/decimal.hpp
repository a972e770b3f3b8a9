#pragma once
// Exact reading of a JSON number's own text, without binary floating point:
// "19.99" is 1999 hundredths, "1.005" has too many decimals, "1e2" is 100.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::codecs {

// Bounds of a scaled value, both in units of 10^-scale; |min|, |max| < 10^18.
struct DecimalRange {
  int scale = 0;  // decimal places kept: 0 for counts, 2 for cents
  std::int64_t min = 0;
  std::int64_t max = 0;
  // Refuses a value outside the range when given; otherwise "must be at
  // most ..." or "must not be negative".
  std::string_view out_of_range = {};
};

// The number's value times 10^scale, when that is a whole number inside the
// range. Fails (InvalidArgument, a message that completes "<field> ...") for
// text that is not a JSON number, more decimal places than `scale`, or a value
// outside the range.
Result<std::int64_t> read_scaled(std::string_view number_text, const DecimalRange& range);

// A scaled value as decimal text: format_scaled(4528050, 2) == "45280.50".
std::string format_scaled(std::int64_t value, int scale);

}  // namespace gavelry::codecs
