/*
 * Pins down how date-time texts become UTC milliseconds, how instants are written back, and which
 * local day, day window and stamp an instant gives. Most tests are tables run through read_as_utc,
 * which turns a refusal into a text starting with "error: ", so one comparison covers both
 * outcomes. The zone for local readings comes either from the process-wide TZ, set by a TimeZone
 * object that must stay in scope during the calls it governs, or from a TestZone passed in as an
 * argument.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "codecs/date_time.hpp"
#include "../time_zone.hpp"

namespace gavelry::codecs {
namespace {

using domain::TimeMs;
using testing::TimeZone;

// The machine's zone, which TimeZone sets through TZ.
const domain::LocalTime& machine = domain::system_local_time();

// Between them the two zones cover an offset behind UTC with clock changes and a half-hour offset
// ahead of UTC without them.
constexpr const char* kNewYork = "America/New_York";
constexpr const char* kKolkata = "Asia/Kolkata";

// The instant a text stands for, as the wire writes it; "error: ..." for a refusal.
std::string read_as_utc(std::string_view text) {
  const auto parsed = parse_date_time(text, machine);
  return parsed ? format_utc(*parsed) : "error: " + parsed.error().message;
}

TEST(DateTime, FormatsUtcWithMilliseconds) {
  // The rows take in the epoch, the instant before it, a leap day and both ends of the years 1 to
  // 9999. For -1 the split into days must round down: truncating toward zero would leave it on
  // 1970-01-01 with a negative time of day.
  const struct {
    TimeMs time;
    std::string_view text;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1797345000000, "2026-12-15T14:30:00.000Z"},
      {1709208000123, "2024-02-29T12:00:00.123Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {253402300799999, "9999-12-31T23:59:59.999Z"},
      {-62135596800000, "0001-01-01T00:00:00.000Z"},
  };
  TimeZone zone(kKolkata);  // formatting must not depend on the zone
  for (const auto& c : cases) EXPECT_EQ(format_utc(c.time), c.text) << c.time;
}

TEST(DateTime, ReadsTextsWithTheirOwnZone) {
  // The offset is taken away to reach UTC: 20:00 less 5:30 is 14:30, and 09:30 at -05:00 plus five
  // hours is 14:30 as well. A fraction is read by place, so .05 is 50 ms, and digits past the
  // third are dropped, not rounded.
  const struct {
    std::string_view text, utc;
  } cases[] = {
      {"2026-12-15T14:30:00.000Z", "2026-12-15T14:30:00.000Z"},
      {"2026-12-15T14:30Z", "2026-12-15T14:30:00.000Z"},
      {"2026-12-15t14:30:00z", "2026-12-15T14:30:00.000Z"},
      {"2026-12-15T20:00:00+05:30", "2026-12-15T14:30:00.000Z"},
      {"2026-12-15T09:30:00.5-05:00", "2026-12-15T14:30:00.500Z"},
      {"2026-12-15T14:30:00.05Z", "2026-12-15T14:30:00.050Z"},
      {"2026-12-15T14:30:00.123456789Z", "2026-12-15T14:30:00.123Z"},
      {"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00.000Z"},
      {"2024-02-29T23:59:59.999-00:00", "2024-02-29T23:59:59.999Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
  };
  TimeZone zone(kNewYork);  // a zoned text ignores the machine's zone
  for (const auto& c : cases) EXPECT_EQ(read_as_utc(c.text), c.utc) << c.text;
}

TEST(DateTime, RefusesTextsThatAreNotDateTimes) {
  // Nine fraction digits are read in the test above, so the ten here mark the limit. An offset
  // needs its colon and minutes, and hour 24 and second 60 are refused rather than carried over.
  const std::string_view bad[] = {
      "",
      "2026-12-15",
      "2026-12-15 14:30",
      "2026-12-15T14",
      "2026-12-15T14:30:00+0530",
      "2026-12-15T14:30:00+05",
      "2026-12-15T14:30:00.",
      "2026-12-15T14:30:00.1234567890Z",
      "2026-12-15T14:30Zjunk",
      "2026-12-15T14:30:00Z ",
      "2026-1-5T1:2",
      "+2026-12-15T14:30",
      "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96-12-15T14:30",  // full-width digits
      "2026-13-01T00:00",
      "2026-00-10T00:00",
      "2026-02-29T00:00",  // not a leap year
      "2026-04-31T00:00",
      "2026-12-15T24:00",
      "2026-12-15T14:60",
      "2026-12-15T14:30:60Z",
      "2026-12-15T14:30+24:00",
      "2026-12-15T14:30-05:60",
      "0000-01-01T00:00Z",
  };
  // None of the texts without a zone falls in New York's skipped hour, so each refusal must come
  // from the text itself.
  TimeZone zone(kNewYork);
  for (const auto text : bad) {
    const std::string read = read_as_utc(text);
    // Just the prefix is compared, so the wording of a refusal can change without breaking this
    // test.
    EXPECT_TRUE(read.starts_with("error: ")) << text << " -> " << read;
  }
}

TEST(DateTime, LocalTextsFollowTheMachinesZone) {
  // Local time less the zone's offset gives UTC. On 8 March 2026 New York goes from 01:59:59
  // (06:59:59 UTC) straight to 03:00 (07:00:00 UTC), so 02:30 names no instant there, while
  // Kolkata reads the same text without trouble.
  const struct {
    const char* zone;
    std::string_view local, utc;
  } cases[] = {
      {kNewYork, "2026-12-15T14:30", "2026-12-15T19:30:00.000Z"},  // EST, -5
      {kNewYork, "2026-07-01T12:00:30", "2026-07-01T16:00:30.000Z"},  // EDT, -4
      {kNewYork, "2026-12-31T22:15:00.250", "2027-01-01T03:15:00.250Z"},
      {kNewYork, "2026-03-08T01:59:59", "2026-03-08T06:59:59.000Z"},  // the last second of EST
      {kNewYork, "2026-03-08T03:00", "2026-03-08T07:00:00.000Z"},     // the first of EDT
      {kNewYork, "2026-03-08T02:30", "error: does not exist in local time (the clocks change then)"},
      {kKolkata, "2026-12-15T14:30", "2026-12-15T09:00:00.000Z"},  // +5:30, no daylight saving
      {kKolkata, "2026-07-01T12:00", "2026-07-01T06:30:00.000Z"},
      {kKolkata, "2026-03-08T02:30", "2026-03-07T21:00:00.000Z"},
      {kKolkata, "2026-01-01T03:00", "2025-12-31T21:30:00.000Z"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop because the rows switch zones; it has to be in force when the text
    // is read below.
    TimeZone zone(c.zone);
    EXPECT_EQ(read_as_utc(c.local), c.utc) << c.zone << " " << c.local;
  }
}

TEST(DateTime, RepeatedLocalHourIsOneOfItsTwoInstants) {
  TimeZone zone(kNewYork);
  const std::string utc = read_as_utc("2026-11-01T01:30");  // 01:30 EDT, then 01:30 EST
  // Both answers pass: the parser must pick a real instant and not refuse the text, but which of
  // the two it picks is left open.
  EXPECT_TRUE(utc == "2026-11-01T05:30:00.000Z" || utc == "2026-11-01T06:30:00.000Z") << utc;
}

TEST(DateTime, UtcTextReadsBackToTheSameInstant) {
  TimeZone zone(kKolkata);
  // Runs from 800 days before the epoch to 30,000 days after it, in 2052. The odd 3,600,007 ms in
  // the step, an hour and 7 ms, moves each sample to another time of day and another millisecond,
  // so the fraction is tested too.
  for (TimeMs t = -86'400'000LL * 800; t < 86'400'000LL * 30'000; t += 86'400'000LL * 37 + 3'600'007) {
    EXPECT_EQ(parse_date_time(format_utc(t), machine), t) << format_utc(t);
  }
}

TEST(DateTime, LocalStampIsTheLocalTimeToTheSecond) {
  // The fraction is dropped: 20:30:00.999Z is 15:30:00 in New York, not 15:30:01. In the last row,
  // dividing -1 ms by 1000 toward zero would give the first second of 1970 instead.
  const struct {
    const char* zone;
    std::string_view instant;
    std::string_view stamp;
  } cases[] = {
      {kNewYork, "2026-12-17T20:30:00.999Z", "20261217-153000"},
      {kKolkata, "2026-12-31T19:00:00Z", "20270101-003000"},  // already the next year there
      {"UTC", "1969-12-31T23:59:59.999Z", "19691231-235959"},  // before the epoch rounds down too
  };
  for (const auto& c : cases) {
    TimeZone zone(c.zone);
    // The instants carry their own zone, so the machine's zone affects the stamp alone.
    EXPECT_EQ(local_stamp(*parse_date_time(c.instant, machine), machine), c.stamp) << c.instant;
  }
}

// The zone a caller hands in decides every local reading, whatever the
// machine's is: a test fixes it as it fixes the clock.
TEST(DateTime, AZoneOfTheCallersOwnDecidesWhateverTheMachinesIs) {
  using namespace std::chrono;
  // Chosen to differ from the zone handed in: a reading that fell back to the machine's zone would
  // give 19:30 UTC for 14:30 instead of 09:00.
  const TimeZone machine_zone(kNewYork);
  const testing::TestZone ahead(minutes{5 * 60 + 30});
  EXPECT_EQ(format_utc(*parse_date_time("2026-12-15T14:30", ahead)), "2026-12-15T09:00:00.000Z");
  const TimeMs instant = *parse_date_time("2026-12-15T20:00:00Z", ahead);
  // 20:00 UTC plus 5:30 is 01:30 on the 16th, whose midnight is 18:30 UTC on the 15th.
  EXPECT_EQ(local_day(instant, ahead), "20261216");
  EXPECT_EQ(local_stamp(instant, ahead), "20261216-013000");
  const domain::DayWindow window = local_day_window(instant, ahead);
  EXPECT_EQ(format_utc(window.start), "2026-12-15T18:30:00.000Z");
  EXPECT_EQ(format_utc(window.end), "2026-12-16T18:30:00.000Z");

  // A change of its own: an hour forward at 01:00 UTC on 29 March.
  const testing::TestZone changing(minutes{0}, minutes{60}, sys_days{year{2026} / 3 / 29} + hours{1});
  // Does what read_as_utc does, but with the zone passed in rather than the machine's.
  const auto read = [&](std::string_view text) {
    const auto parsed = parse_date_time(text, changing);
    return parsed ? format_utc(*parsed) : "error: " + parsed.error().message;
  };
  // Local clocks go from 00:59:59 to 02:00, so 01:30 is skipped, and 02:00, now an hour ahead, is
  // the very instant of the change.
  EXPECT_EQ(read("2026-03-29T00:59:59"), "2026-03-29T00:59:59.000Z");
  EXPECT_EQ(read("2026-03-29T01:30"), "error: does not exist in local time (the clocks change then)");
  EXPECT_EQ(read("2026-03-29T02:00"), "2026-03-29T01:00:00.000Z");
  // The day starts at offset 0 and ends at offset +60 minutes, so it lasts 23 hours; a window made
  // by adding 24 hours to the start would end an hour late.
  const domain::DayWindow short_day = local_day_window(*parse_date_time("2026-03-29T12:00:00Z", changing), changing);
  EXPECT_EQ(format_utc(short_day.start), "2026-03-29T00:00:00.000Z");
  EXPECT_EQ(format_utc(short_day.end), "2026-03-29T23:00:00.000Z");
}

struct DayCase {
  const char* zone;
  std::string_view instant;      // UTC
  std::string_view day;          // the local day holding it
  std::string_view start, end;   // that day's bounds, UTC
};

class LocalDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(LocalDay, DayAndWindowOfAnInstant) {
  const DayCase& c = GetParam();
  TimeZone zone(c.zone);
  const TimeMs instant = *parse_date_time(c.instant, machine);
  EXPECT_EQ(local_day(instant, machine), c.day);
  const domain::DayWindow window = local_day_window(instant, machine);
  EXPECT_EQ(format_utc(window.start), c.start);
  EXPECT_EQ(format_utc(window.end), c.end);
  // The window is half open: its start belongs to the day, its end to the next one.
  EXPECT_LE(window.start, instant);
  EXPECT_LT(instant, window.end);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDay,
    ::testing::Values(
        // 22:00 local on the 15th, already the 16th in UTC.
        DayCase{kNewYork, "2026-12-16T03:00:00Z", "20261215", "2026-12-15T05:00:00.000Z", "2026-12-16T05:00:00.000Z"},
        // 01:30 local on the 16th, still the 15th in UTC.
        DayCase{kKolkata, "2026-12-15T20:00:00Z", "20261216", "2026-12-15T18:30:00.000Z", "2026-12-16T18:30:00.000Z"},
        // The spring-forward day has 23 hours, the fall-back day 25.
        DayCase{kNewYork, "2026-03-08T12:00:00Z", "20260308", "2026-03-08T05:00:00.000Z", "2026-03-09T04:00:00.000Z"},
        DayCase{kNewYork, "2026-11-01T12:00:00Z", "20261101", "2026-11-01T04:00:00.000Z", "2026-11-02T05:00:00.000Z"},
        // The last day of a year ends where the next one begins.
        DayCase{kKolkata, "2026-12-31T19:00:00Z", "20270101", "2026-12-31T18:30:00.000Z", "2027-01-01T18:30:00.000Z"}),
    [](const ::testing::TestParamInfo<DayCase>& info) {
      // GoogleTest takes only letters, digits and underscores here and needs each name to be
      // unique in the suite. The zones repeat, so the day is added: America_New_York_20261215.
      std::string name = std::string(info.param.zone) + "_" + std::string(info.param.day);
      for (char& ch : name) {
        // The cast matters because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace gavelry::codecs
