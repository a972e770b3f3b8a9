// The machine's calendar as the C library reads it (TZ set by the test), and
// the stamp that names files made at a reading.

#include "domain/local_time.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "../time_zone.hpp"

namespace gavelry::domain {
namespace {

using namespace std::chrono;
using testing::TimeZone;

constexpr sys_seconds at(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

constexpr LocalSeconds reading(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(SystemLocalTime, ReadsInstantsInTheMachinesZoneAndBack) {
  const TimeZone zone("America/New_York");
  const LocalTime& machine = system_local_time();
  EXPECT_EQ(machine.local(at(2026, 12, 16, 3, 0, 5)), reading(2026, 12, 15, 22, 0, 5));  // EST
  EXPECT_EQ(machine.local(at(2026, 6, 29, 20, 0)), reading(2026, 6, 29, 16, 0));         // EDT
  EXPECT_EQ(machine.instant(reading(2026, 12, 15, 22, 0, 5)), at(2026, 12, 16, 3, 0, 5));
  EXPECT_EQ(machine.instant(reading(1969, 12, 31, 19, 0)), at(1970, 1, 1, 0, 0));
  EXPECT_EQ(machine.local(at(1969, 12, 31, 23, 59, 59)), reading(1969, 12, 31, 18, 59, 59));
  // mktime's -1 is a real second here, not a failure.
  EXPECT_EQ(machine.instant(reading(1969, 12, 31, 18, 59, 59)), at(1969, 12, 31, 23, 59, 59));
}

TEST(SystemLocalTime, FollowsAChangeOfZoneAtTheNextReading) {
  const TimeZone outer("America/New_York");  // and the machine's zone back after the test
  const LocalTime& machine = system_local_time();
  EXPECT_EQ(machine.local(at(2026, 12, 15, 20, 0)), reading(2026, 12, 15, 15, 0));
  // Changed as a running program sees it change: nothing here calls tzset().
  ::setenv("TZ", "Asia/Kolkata", 1);
  EXPECT_EQ(machine.local(at(2026, 12, 15, 20, 0)), reading(2026, 12, 16, 1, 30));
  ::setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(machine.local(at(2026, 12, 15, 20, 0)), reading(2026, 12, 15, 15, 0));
}

TEST(SystemLocalTime, AReadingTheClocksSkipIsMovedAndOneTheyRepeatIsEither) {
  const TimeZone zone("America/New_York");
  const LocalTime& machine = system_local_time();
  // 02:30 on 8 March 2026 never happens there: the clocks go from 02:00 to 03:00.
  const LocalSeconds skipped = reading(2026, 3, 8, 2, 30);
  EXPECT_NE(machine.local(machine.instant(skipped)), skipped);
  // 01:30 on 1 November 2026 happens twice, in EDT and then in EST.
  const LocalSeconds repeated = reading(2026, 11, 1, 1, 30);
  const sys_seconds instant = machine.instant(repeated);
  EXPECT_TRUE(instant == at(2026, 11, 1, 5, 30) || instant == at(2026, 11, 1, 6, 30));
  EXPECT_EQ(machine.local(instant), repeated);
}

TEST(LocalStamp, IsTheReadingToTheSecond) {
  EXPECT_EQ(stamp(reading(2026, 12, 15, 22, 30, 5)), "20261215-223005");
  EXPECT_EQ(stamp(reading(1970, 1, 1, 0, 0)), "19700101-000000");
  EXPECT_EQ(stamp(reading(2026, 2, 28, 23, 59, 59) + seconds{1}), "20260301-000000");
}

}  // namespace
}  // namespace gavelry::domain
