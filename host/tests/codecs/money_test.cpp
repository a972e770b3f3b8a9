/*
 * Checks the reading of decimal texts into scaled integers, cents for money and whole counts at
 * scale 0, and the writing of them back. Each table row pairs a text with an Expected, and
 * expect_read compares the result with whichever of the two it holds. The last test sends amounts
 * out through money_json and back through read_cents, and compares the text with one worked out
 * from format_scaled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "codecs/decimal.hpp"
#include "codecs/money.hpp"

namespace gavelry::codecs {
namespace {

// Expected: the cents, or a piece of the error message.
using Expected = std::variant<std::int64_t, std::string>;

// A message needs only to contain the expected piece, but its kind must be InvalidArgument. A
// failed ASSERT leaves this helper and not the test, so the caller's loop goes on to the next row.
void expect_read(const Result<std::int64_t>& got, const Expected& want, std::string_view text) {
  if (const auto* cents = std::get_if<std::int64_t>(&want)) {
    ASSERT_TRUE(got.has_value()) << text << ": " << got.error().message;
    EXPECT_EQ(*got, *cents) << text;
  } else {
    ASSERT_FALSE(got.has_value()) << text << " read as " << *got;
    EXPECT_NE(got.error().message.find(std::get<std::string>(want)), std::string::npos)
        << text << ": " << got.error().message;
    EXPECT_EQ(got.error().kind, ErrorKind::InvalidArgument);
  }
}

TEST(Money, ReadsTheNumbersOwnTextExactly) {
  // Precision is judged by value: 12.500 loses nothing and is 1250 cents, while 1.005 is refused
  // rather than rounded. The sign comes before the size, so -1e300 is refused as negative. In
  // 125e-2 the point moves two places left, giving 1.25 or 125 cents.
  const struct {
    std::string_view text;
    Expected cents;
  } cases[] = {
      {"0", 0},
      {"-0", 0},
      {"-0.0", 0},
      {"0.000", 0},
      {"12", 1200},
      {"1.1", 110},
      {"1.10", 110},
      {"12.500", 1250},
      {"0.29", 29},  // 0.29 * 100 is 28.999999999999996 in binary floating point
      {"1.15", 115},
      {"19.99", 1999},
      {"45280.5", 4528050},
      {"1e2", 10000},
      {"1E+2", 10000},
      {"1.5e1", 1500},
      {"125e-2", 125},
      {"0e5", 0},
      {"1000000000", domain::kMaxMoney},
      {"1000000000.01", "at most 1000000000.00"},
      {"1.005", "at most 2 decimal places"},
      {"0.001", "at most 2 decimal places"},
      {"1e-400", "at most 2 decimal places"},
      {"1.0000000000000000000001", "at most 2 decimal places"},
      {"-1", "must not be negative"},
      {"-0.01", "must not be negative"},
      {"-1e300", "must not be negative"},
      {"1e300", "at most 1000000000.00"},
      {"1000000000000", "at most 1000000000.00"},
      {"99999999999999999999999", "at most 1000000000.00"},
      {"1e1000000000000", "at most 1000000000.00"},  // the exponent saturates instead of wrapping
      {"abc", "must be a number"},
      {"", "must be a number"},
      {"01", "must be a number"},
      {"1.", "must be a number"},
      {".5", "must be a number"},
      {"+1", "must be a number"},
      {"1e", "must be a number"},
      {"1 ", "must be a number"},
      {"NaN", "must be a number"},
  };
  for (const auto& c : cases) expect_read(read_cents(c.text), c.cents, c.text);
}

TEST(Money, MinimumAboveZeroIsNamed) {
  // The second argument is the minimum in cents, and the message names it in whole units: 1
  // becomes 0.01.
  expect_read(read_cents("0", 1), std::string("must be at least 0.01"), "0");
  expect_read(read_cents("0.01", 1), std::int64_t{1}, "0.01");
}

TEST(Decimal, WholeNumbersWithScaleZero) {
  // At scale 0 the integer is the number itself, so 2.0 and 1e2 still count as whole. With a
  // minimum of 1, -3 is refused by the range and not for its sign.
  const DecimalRange counts{.scale = 0, .min = 1, .max = 1'000'000};
  const struct {
    std::string_view text;
    Expected value;
  } cases[] = {
      {"1", 1},
      {"2.0", 2},
      {"1e2", 100},
      {"1000000", 1'000'000},
      {"2.5", "must be a whole number"},
      {"0", "must be at least 1"},
      {"-3", "must be at least 1"},
      {"1000001", "must be at most 1000000"},
  };
  for (const auto& c : cases) expect_read(read_scaled(c.text, counts), c.value, c.text);
}

TEST(Decimal, FormatsScaledValues) {
  // The point goes in `scale` digits from the right, with zeros filled in: 5 at scale 2 is 0.05.
  // The smallest int64 has no positive counterpart, so simply negating it would overflow.
  const struct {
    std::int64_t value;
    int scale;
    std::string_view text;
  } cases[] = {
      {4528050, 2, "45280.50"},
      {0, 2, "0.00"},
      {5, 2, "0.05"},
      {-5, 2, "-0.05"},
      {7, 0, "7"},
      {0, 0, "0"},
      {std::numeric_limits<std::int64_t>::min(), 0, "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_scaled(c.value, c.scale), c.text) << c.value;
}

// The shortest text of the wire: no trailing zeros and no point for whole dollars.
std::string wire_text(std::int64_t cents) {
  // Scale 2 gives a point, which stops the loop before it reaches zeros of the whole part: 1000
  // cents go from 10.00 to "10." and then to 10.
  std::string text = format_scaled(cents, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

TEST(Money, EveryAmountWritesAsItsShortestDecimalAndReadsBack) {
  // Every cent value up to $3000, then a stride through the rest of the range.
  std::vector<std::int64_t> amounts;
  for (std::int64_t cents = 0; cents <= 300'000; ++cents) amounts.push_back(cents);
  // The step grows with the amount, so about a hundred samples reach the limit.
  for (std::int64_t cents = 300'001; cents <= domain::kMaxMoney && cents > 0; cents += cents / 7 + 13) amounts.push_back(cents);
  // The stride need not land on the limit itself.
  amounts.push_back(domain::kMaxMoney);
  for (const std::int64_t cents : amounts) {
    const std::string text = money_json(cents).dump();
    ASSERT_EQ(text, wire_text(cents)) << cents;
    ASSERT_EQ(read_cents(text), cents) << text;
  }
}

}  // namespace
}  // namespace gavelry::codecs
