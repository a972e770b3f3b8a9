/*
 * Converts between instants and local wall-clock readings through the C library's time zone, and
 * formats a reading as text. One stateless object serves every caller; the zone itself is
 * process-wide state held by the C library.
 */
#include "domain/local_time.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace gavelry::domain {
namespace {

using namespace std::chrono;

class SystemLocalTime final : public LocalTime {
 public:
  LocalSeconds local(sys_seconds instant) const override {
    const std::time_t since_epoch = instant.time_since_epoch().count();
    // localtime_r, unlike mktime, need not look at TZ or the zone file again.
    ::tzset();
    std::tm fields{};
    ::localtime_r(&since_epoch, &fields);
    // tm counts years from 1900 and months from 0, so December 2026 arrives as 126 and 11.
    const year_month_day date{year{fields.tm_year + 1900}, month{static_cast<unsigned>(fields.tm_mon + 1)},
                              day{static_cast<unsigned>(fields.tm_mday)}};
    return local_days{date} + hours{fields.tm_hour} + minutes{fields.tm_min} + seconds{std::min(fields.tm_sec, 59)};
  }

  sys_seconds instant(LocalSeconds reading) const override {
    // floor, unlike truncation, keeps the time of day non-negative before 1970: one second before
    // the epoch is 23:59:59 on the previous day.
    const local_days day = floor<days>(reading);
    const year_month_day date{day};
    const hh_mm_ss time{reading - day};
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(time.hours().count());
    fields.tm_min = static_cast<int>(time.minutes().count());
    fields.tm_sec = static_cast<int>(time.seconds().count());
    fields.tm_isdst = -1;  // whichever the zone has then
    return sys_seconds{seconds{std::mktime(&fields)}};
  }
};

}  // namespace

const LocalTime& system_local_time() {
  // Built at the first call and kept until the program ends, so the returned reference can be
  // held.
  static const SystemLocalTime zone;
  return zone;
}

std::string stamp(LocalSeconds reading) {
  const local_days day = floor<days>(reading);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{reading - day};
  char text[48];
  // Zero padding fixes the width for four-digit years, so such stamps sort as text in time order:
  // "20260305-090407".
  std::snprintf(text, sizeof text, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace gavelry::domain
