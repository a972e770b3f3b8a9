/*
 * Holds the host's tables of field limits against the JSON table the web page uses, then tries the
 * two checkers that apply them. checked_text first puts the text into the form to be kept and then
 * accepts or refuses it, while checked_number compares whole numbers with inclusive bounds.
 * Refusals are compared by message, as those words are part of what both sides share.
 */
#include "domain/field_limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace gavelry::domain {
namespace {

nlohmann::json web_limits() {
  std::ifstream file(GAVELRY_WEB_FIELD_LIMITS);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. If the
  // file did not open, parse() throws on the empty input and the test ends there.
  EXPECT_TRUE(file) << "cannot open " << GAVELRY_WEB_FIELD_LIMITS;
  return nlohmann::json::parse(file);
}

// The page's forms refuse what the host refuses, with the same words: every
// field of the host's table is in the page's, with the same bounds, and the
// page's holds no field the host does not check.
TEST(FieldLimits, PageTableMatchesTheHostTable) {
  const nlohmann::json web = web_limits();
  // Together with the lookups below this shows that the page has no extra field: every host field
  // is found and the totals agree. It relies on no name being in both host tables.
  ASSERT_EQ(web.size(), kTextLimits.size() + kNumberLimits.size());
  for (const TextLimit& limit : kTextLimits) {
    SCOPED_TRACE(std::string(limit.field));
    ASSERT_TRUE(web.contains(limit.field));
    const auto& entry = web.at(std::string(limit.field));
    EXPECT_EQ(entry.at("required").get<bool>(), limit.required);
    EXPECT_EQ(entry.at("maxLength").get<std::size_t>(), limit.max_length);
    EXPECT_EQ(entry.at("message").get<std::string>(), limit.message);
  }
  for (const NumberLimit& limit : kNumberLimits) {
    SCOPED_TRACE(std::string(limit.field));
    ASSERT_TRUE(web.contains(limit.field));
    const auto& entry = web.at(std::string(limit.field));
    // The page writes bounds in whole units and the host as integers scaled by the decimals: with
    // two decimals 0.29 stands for 29. Rounding matters because 0.29 * 100 comes out just under 29
    // in floating point and would be cut to 28.
    const double scale = std::pow(10.0, limit.decimals);
    EXPECT_EQ(entry.at("decimals").get<int>(), limit.decimals);
    EXPECT_EQ(std::llround(entry.at("min").get<double>() * scale), limit.min);
    EXPECT_EQ(std::llround(entry.at("max").get<double>() * scale), limit.max);
    EXPECT_EQ(entry.at("message").get<std::string>(), limit.message);
  }
}

struct TextCase {
  const char* name;
  const TextLimit* limit;
  // A std::string and not a C string, so that a case can hold a NUL.
  std::string in;
  std::string kept;     // when accepted
  // Empty means the text is to be accepted, which is what the test branches on; kept is then
  // compared, even when it is empty too.
  std::string refusal;  // the message when refused
};

class CheckedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CheckedText, KeepsOrRefuses) {
  const TextCase& c = GetParam();
  const auto out = checked_text(*c.limit, c.in);
  if (c.refusal.empty()) {
    // The streamed part is evaluated only when the assertion fails, so error() is not called on a
    // value.
    ASSERT_TRUE(out.has_value()) << out.error().message;
    EXPECT_EQ(*out, c.kept);
  } else {
    ASSERT_FALSE(out.has_value()) << *out;
    EXPECT_EQ(out.error().kind, ErrorKind::InvalidArgument);
    EXPECT_EQ(out.error().message, c.refusal);
  }
}

std::string repeat(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// Lengths count characters, not bytes: 200 emoji take 800 bytes and pass. A title is measured
// after trimming, so 206 characters with six blanks around them pass. A description keeps its
// blanks, and its CR LF and lone CR become LF before the check for control characters. Texts with
// a NUL give their length, as the literal would otherwise end at it.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckedText,
    ::testing::Values(
        TextCase{"title_trimmed", &kTitle, "  Lamp \n", "Lamp", ""},
        TextCase{"title_200_emoji", &kTitle, repeat("\xF0\x9F\x93\xB7", 200), repeat("\xF0\x9F\x93\xB7", 200), ""},
        TextCase{"title_201_emoji", &kTitle, repeat("\xF0\x9F\x93\xB7", 201), "", std::string(kTitle.message)},
        TextCase{"title_long_only_untrimmed", &kTitle, "   " + repeat("x", 200) + "   ", repeat("x", 200), ""},
        TextCase{"title_blank", &kTitle, " \t ", "", std::string(kBlankMessage)},
        TextCase{"title_nul", &kTitle, std::string("a\0b", 3), "", std::string(kControlMessage)},
        TextCase{"title_escape", &kTitle, "a\x1B[31m", "", std::string(kControlMessage)},
        TextCase{"title_del", &kTitle, "a\x7F", "", std::string(kControlMessage)},
        TextCase{"title_line_feed_inside", &kTitle, "a\nb", "", std::string(kControlMessage)},
        TextCase{"title_not_utf8", &kTitle, "a\xC3", "", std::string(kUtf8Message)},
        TextCase{"bidder_id_control", &kBidderId, "ann\x01", "", std::string(kControlMessage)},
        TextCase{"winner_name_control", &kWinnerName, "Ann\x08", "", std::string(kControlMessage)},
        TextCase{"winner_name_empty", &kWinnerName, "", "", ""},
        TextCase{"description_tab_and_lf", &kDescription, "a\tb\nc", "a\tb\nc", ""},
        TextCase{"description_crlf_as_lf", &kDescription, "one\r\ntwo\r\n", "one\ntwo\n", ""},
        TextCase{"description_lone_cr_as_lf", &kDescription, "one\rtwo", "one\ntwo", ""},
        TextCase{"description_kept_untrimmed", &kDescription, "  indented\n", "  indented\n", ""},
        TextCase{"description_nul", &kDescription, std::string("a\0", 2), "", std::string(kControlMessage)},
        TextCase{"description_5000_after_crlf", &kDescription, repeat("ab\r\n", 1250), repeat("ab\n", 1250), ""},
        TextCase{"description_5001", &kDescription, repeat("d", 5001), "", std::string(kDescription.message)}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of a range are tried from the inside or just outside it: 100,000 items pass, while
// 100,001 and 0 give the same message.
TEST(CheckedNumber, HoldsTheTableBounds) {
  EXPECT_TRUE(checked_number(kItemCount, 100'000).has_value());
  EXPECT_EQ(checked_number(kItemCount, 100'001).error().message, kItemCount.message);
  EXPECT_EQ(checked_number(kItemCount, 0).error().message, kItemCount.message);
  EXPECT_TRUE(checked_number(kStartingPrice, 100'000'000'000).has_value());
  EXPECT_EQ(checked_number(kStartingPrice, 100'000'000'001).error().message, kStartingPrice.message);
  EXPECT_EQ(checked_number(kBidAmount, 0).error().message, kBidAmount.message);
}

}  // namespace
}  // namespace gavelry::domain
