/*
 * Turns decimal text into scaled integers and back using integer arithmetic alone. Reading splits
 * the text by the JSON grammar, reduces it to significant digits and a power of ten, and checks
 * places and size before it computes anything that could overflow. The range errors use the
 * formatter to show a bound in the same units the user typed.
 */
#include "codecs/decimal.hpp"

#include <algorithm>
#include <optional>

namespace gavelry::codecs {
namespace {

constexpr std::size_t kMaxDigits = 18;  // every 18-digit number fits in int64

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A JSON number split into its parts; nullopt when the text breaks RFC 8259's
// grammar.
struct NumberParts {
  bool negative = false;
  std::string_view whole, fraction;
  std::int64_t exponent = 0;  // saturated far beyond any exponent that matters
};

std::optional<NumberParts> split_number(std::string_view text) {
  NumberParts parts;
  std::size_t i = 0;
  const auto run_of_digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return text.substr(start, i - start);
  };
  if (i < text.size() && text[i] == '-') {
    parts.negative = true;
    ++i;
  }
  parts.whole = run_of_digits();
  // A lone 0 is allowed, but a leading zero as in 01 is not.
  if (parts.whole.empty() || (parts.whole.size() > 1 && parts.whole[0] == '0')) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    parts.fraction = run_of_digits();
    if (parts.fraction.empty()) return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    const std::string_view digits = run_of_digits();
    if (digits.empty()) return std::nullopt;
    // Capping at every step keeps a very long exponent from overflowing, while it stays large
    // enough to be refused later for any nonzero number of ordinary length.
    for (const char c : digits) parts.exponent = std::min<std::int64_t>(parts.exponent * 10 + (c - '0'), 1'000'000);
    if (negative_exponent) parts.exponent = -parts.exponent;
  }
  if (i != text.size()) return std::nullopt;
  return parts;
}

std::int64_t power_of_ten(std::int64_t n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

Result<std::int64_t> read_scaled(std::string_view number_text, const DecimalRange& range) {
  const auto parts = split_number(number_text);
  if (!parts) return fail(ErrorKind::InvalidArgument, "must be a number");

  // value = digits x 10^shift, in units of 10^-scale.
  std::string digits = std::string(parts->whole) + std::string(parts->fraction);
  // With scale 2, 19.99 gives digits 1999 and shift 0 - 2 + 2 = 0; 1.005 gives shift -1, one place
  // too many.
  std::int64_t shift = parts->exponent - static_cast<std::int64_t>(parts->fraction.size()) + range.scale;
  const auto first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() : first);
  // Trailing zeros move into the shift so that they don't count as decimal places: 1.500 at scale
  // 2 goes from 1500 with shift -1 to 15 with shift 1, which is 150.
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++shift;
  }

  const auto above = [&] {
    if (!range.out_of_range.empty()) return fail(ErrorKind::InvalidArgument, std::string(range.out_of_range));
    return fail(ErrorKind::InvalidArgument, "must be at most " + format_scaled(range.max, range.scale));
  };
  const auto below = [&] {
    if (!range.out_of_range.empty()) return fail(ErrorKind::InvalidArgument, std::string(range.out_of_range));
    if (range.min == 0) return fail(ErrorKind::InvalidArgument, "must not be negative");
    return fail(ErrorKind::InvalidArgument, "must be at least " + format_scaled(range.min, range.scale));
  };
  // Zero has no digits left, whatever its sign or exponent, so it is settled before the shift is
  // looked at; 0.000 is a whole number.
  if (digits.empty()) {
    if (0 < range.min) return below();
    if (0 > range.max) return above();
    return 0;
  }
  // This comes before the range checks, so a number with too many places gets this message even
  // when it is also out of range.
  if (shift < 0) {
    return fail(ErrorKind::InvalidArgument, range.scale == 0 ? std::string("must be a whole number")
                                                             : "must have at most " + std::to_string(range.scale) +
                                                                   " decimal places");
  }
  // The sum is the digit count of the scaled value. More than 18 lies beyond any permitted bound,
  // and stopping here keeps the multiplications below within int64.
  if (static_cast<std::int64_t>(digits.size()) + shift > static_cast<std::int64_t>(kMaxDigits)) {
    return parts->negative ? below() : above();
  }
  std::int64_t magnitude = 0;
  for (const char c : digits) magnitude = magnitude * 10 + (c - '0');
  const std::int64_t value = (parts->negative ? -magnitude : magnitude) * power_of_ten(shift);
  if (value < range.min) return below();
  if (value > range.max) return above();
  return value;
}

std::string format_scaled(std::int64_t value, int scale) {
  // Work on the magnitude as unsigned so that INT64_MIN has one.
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text;
  // Digits come out lowest first and are reversed at the end. The loop runs on past a magnitude of
  // zero until one digit stands before the point: 5 at scale 2 yields 5, 0, point, 0, which reads
  // 0.05.
  for (int place = 0;; ++place) {
    if (place == scale && scale > 0) text.push_back('.');
    text.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    if (place >= scale && magnitude == 0) break;
  }
  if (negative) text.push_back('-');
  std::reverse(text.begin(), text.end());
  return text;
}

}  // namespace gavelry::codecs
