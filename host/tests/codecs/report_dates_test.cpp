/*
 * Checks parse_report_date on month-name dates with two- or four-digit years, ISO forms and
 * slashed dates with the month first and a 12-hour clock. A zone named in the text decides;
 * without one the machine's zone does, or the zone passed as second argument, and a date alone
 * means midnight there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "codecs/date_time.hpp"
#include "codecs/report_dates.hpp"
#include "../time_zone.hpp"

namespace gavelry::codecs {
namespace {

using testing::TimeZone;

std::string read_as_utc(std::string_view text) {
  const auto parsed = parse_report_date(text);
  return parsed ? format_utc(*parsed) : "error: " + parsed.error().message;
}

TEST(ReportDates, ReadEachPlatformsSpellingInItsZoneOrTheMachines) {
  const TimeZone zone("America/New_York");
  // PDT is seven hours behind UTC, so 16:00:01 becomes 23:00:01; PST is eight behind, so 09:30
  // becomes 17:30. 12:05 AM is five minutes past midnight, 04:05 UTC under EDT.
  const struct {
    std::string_view text, utc;
  } cases[] = {
      {"Jun-29-26 16:00:01 PDT", "2026-06-29T23:00:01.000Z"},
      {"Dec-01-26 09:30:00 PST", "2026-12-01T17:30:00.000Z"},
      {"Jun-29-2026 16:00:01 EDT", "2026-06-29T20:00:01.000Z"},
      {"jun-29-26 16:00:01 utc", "2026-06-29T16:00:01.000Z"},
      {"Jun-29-26", "2026-06-29T04:00:00.000Z"},             // local midnight (EDT)
      {"Jun-29-26 16:00:01", "2026-06-29T20:00:01.000Z"},    // local
      {"2026-06-29 16:00", "2026-06-29T20:00:00.000Z"},
      {"2026-06-29T16:00:00Z", "2026-06-29T16:00:00.000Z"},
      {"2026-06-29", "2026-06-29T04:00:00.000Z"},
      {"06/29/2026 4:00 PM", "2026-06-29T20:00:00.000Z"},
      {"6/9/2026 12:05 AM", "2026-06-09T04:05:00.000Z"},
      {"06/29/2026", "2026-06-29T04:00:00.000Z"},
      {" Jun-29-26 16:00:01 PDT ", "2026-06-29T23:00:01.000Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_as_utc(c.text), c.utc) << c.text;

  // 13/01/2026 fails because the month comes first, and 13:00 PM because the clock has twelve
  // hours.
  for (const std::string_view refused : {"", "yesterday", "Jun-31-26", "Jum-29-26 16:00:01 PDT",
                                         "Jun-29-26 16:00:01 XYZ", "Jun-29-26 25:00:00 PDT", "13/01/2026",
                                         "06/29/2026 13:00 PM", "2026-02-30"}) {
    EXPECT_TRUE(read_as_utc(refused).starts_with("error: ")) << refused;
  }
}

TEST(ReportDates, ATimeWithoutAZoneIsReadInTheZoneGiven) {
  // Set apart from the zone passed in: read in New York, 4:00 PM would give 20:00 UTC and not
  // 10:30.
  const TimeZone machine("America/New_York");
  const testing::TestZone ahead(std::chrono::minutes{5 * 60 + 30});
  const auto read = [&](std::string_view text) {
    const auto parsed = parse_report_date(text, ahead);
    return parsed ? format_utc(*parsed) : "error: " + parsed.error().message;
  };
  EXPECT_EQ(read("06/29/2026 4:00 PM"), "2026-06-29T10:30:00.000Z");
  EXPECT_EQ(read("Jun-29-26"), "2026-06-28T18:30:00.000Z");  // its midnight
  EXPECT_EQ(read("2026-06-29 16:00"), "2026-06-29T10:30:00.000Z");
  EXPECT_EQ(read("Jun-29-26 16:00:01 PDT"), "2026-06-29T23:00:01.000Z");  // a zone named is its own
}

}  // namespace
}  // namespace gavelry::codecs
