/*
 * Converts between millisecond timestamps and text, in UTC or in a given zone. Parsing runs in
 * stages: a scanner splits the text into fields, a range check rejects impossible ones, and
 * whatever follows the fields decides how they become an instant. Text that ends there goes
 * through the zone's own rules, while text with an offset is computed by plain day arithmetic. The
 * local day, stamp and window all start from the same whole-second local reading.
 */
#include "codecs/date_time.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace gavelry::codecs {
namespace {

using domain::LocalSeconds;
using domain::TimeMs;
using std::chrono::floor;
using std::chrono::sys_seconds;

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's algorithms; exact for every int64 day count we meet).
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // Years are counted from March here, so the leap day is the last day of its year and January and
  // February belong to the year before. 1970-01-01 becomes year 1969: era 4, year of era 369, day
  // of year 306, day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down;
  // otherwise the year of era would come out negative.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // The months from March repeat a pattern of 153 days in five months; (153 * n + 2) / 5 gives the
  // days before month n, such as 31 for April (1) and 61 for May (2).
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

constexpr CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The leap days must come out before dividing by 365. On the last day of an era, 146096 / 365
  // would give 400, but (146096 - 100 + 4 - 1) / 365 gives 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the year before, so they get their calendar year back.
  return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int days_in_month(std::int64_t y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so it must already lie in 1 to 12.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// A cursor over the text that reads fixed-width digit fields and literals.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Reads exactly this many digits or fails with the cursor unmoved. The position never passes the
  // end of the text, so the subtraction below cannot wrap.
  std::optional<int> digits(std::size_t width) {
    if (text_.size() - pos_ < width) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    pos_ += width;
    return value;
  }
  bool literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool literal_either(char a, char b) { return literal(a) || literal(b); }
  bool at_end() const { return pos_ == text_.size(); }
  bool at_digit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct Fields {
  int year, month, day, hour, minute, second, millis;
};

// Everything up to the zone; nullopt when the text does not have that form.
std::optional<Fields> scan_fields(Scanner& in) {
  Fields f{};
  const auto year = in.digits(4);
  if (!year || !in.literal('-')) return std::nullopt;
  const auto month = in.digits(2);
  if (!month || !in.literal('-')) return std::nullopt;
  const auto day = in.digits(2);
  if (!day || !in.literal_either('T', 't')) return std::nullopt;
  const auto hour = in.digits(2);
  if (!hour || !in.literal(':')) return std::nullopt;
  const auto minute = in.digits(2);
  if (!minute) return std::nullopt;
  // Seconds and fraction stay zero when the text stops after the minutes.
  f = {*year, *month, *day, *hour, *minute, 0, 0};
  if (in.literal(':')) {
    const auto second = in.digits(2);
    if (!second) return std::nullopt;
    f.second = *second;
    if (in.literal('.')) {
      if (!in.at_digit()) return std::nullopt;
      int places = 0;
      for (; in.at_digit(); ++places) {
        const int digit = *in.digits(1);
        // Later digits are consumed but not counted, which truncates rather than rounds: .1239
        // gives 123.
        if (places < 3) f.millis = f.millis * 10 + digit;
        // Nine digits pass; the check fires on the tenth, when nine places have already been
        // counted.
        if (places == 9) return std::nullopt;  // nanoseconds are the finest anyone sends
      }
      // Short fractions are filled up to milliseconds: .5 is read as 5 and becomes 500.
      for (; places < 3; ++places) f.millis *= 10;
    }
  }
  return f;
}

bool in_range(const Fields& f) {
  // The month is tested before the day because days_in_month relies on it. A second of 60 is
  // refused, so leap seconds cannot be entered.
  return f.year >= 1 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= days_in_month(f.year, f.month) &&
         f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

// What `time` reads as in `zone`, to the second.
LocalSeconds reading_of(TimeMs time, const domain::LocalTime& zone) {
  using namespace std::chrono;
  // Rounding down matters before 1970: -1 ms belongs to second -1, not to second 0.
  return zone.local(floor<seconds>(sys_time<milliseconds>{milliseconds{time}}));
}

TimeMs ms_of(sys_seconds instant) { return static_cast<TimeMs>(instant.time_since_epoch().count()) * 1000; }

const std::string kFormatHint =
    "must be a date and time such as 2026-12-15T14:30 (local time) or 2026-12-15T14:30:00Z";

}  // namespace

std::string format_utc(TimeMs time) {
  // Rounds down for negative times too, so the time of day is never negative: -1 gives day -1 and
  // 86399999 ms, which prints as 1969-12-31T23:59:59.999Z.
  const std::int64_t days = time >= 0 ? time / kMsPerDay : (time - kMsPerDay + 1) / kMsPerDay;
  const std::int64_t ms_of_day = time - days * kMsPerDay;
  const CivilDate date = civil_from_days(days);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(date.year),
                date.month, date.day, static_cast<long long>(ms_of_day / 3'600'000),
                static_cast<long long>(ms_of_day / 60'000 % 60), static_cast<long long>(ms_of_day / 1000 % 60),
                static_cast<long long>(ms_of_day % 1000));
  return text;
}

Result<TimeMs> parse_date_time(std::string_view text, const domain::LocalTime& zone) {
  Scanner in(text);
  auto fields = scan_fields(in);
  if (!fields) return fail(ErrorKind::InvalidArgument, kFormatHint);
  if (!in_range(*fields)) return fail(ErrorKind::InvalidArgument, "is not a real date and time");
  const Fields& f = *fields;

  // No zone in the text means local time.
  if (in.at_end()) {
    using namespace std::chrono;
    const LocalSeconds reading = local_days{year{f.year} / month{static_cast<unsigned>(f.month)} /
                                            day{static_cast<unsigned>(f.day)}} +
                                 hours{f.hour} + minutes{f.minute} + seconds{f.second};
    const sys_seconds instant = zone.instant(reading);
    // A time the clocks skip comes back moved to a real one: what comes back
    // must read as the time asked for.
    if (zone.local(instant) != reading) {
      return fail(ErrorKind::InvalidArgument, "does not exist in local time (the clocks change then)");
    }
    // The reading held whole seconds, so the milliseconds are added only after the zone conversion
    // and its comparison.
    return ms_of(instant) + f.millis;
  }

  int offset_minutes = 0;
  if (!in.literal_either('Z', 'z')) {
    const bool plus = in.literal('+');
    if (!plus && !in.literal('-')) return fail(ErrorKind::InvalidArgument, kFormatHint);
    const auto hours = in.digits(2);
    if (!hours || !in.literal(':')) return fail(ErrorKind::InvalidArgument, kFormatHint);
    const auto minutes = in.digits(2);
    if (!minutes) return fail(ErrorKind::InvalidArgument, kFormatHint);
    if (*hours > 23 || *minutes > 59) return fail(ErrorKind::InvalidArgument, "has an impossible zone offset");
    // Both parts take the sign: -05:30 is -330 minutes, not -270.
    offset_minutes = (plus ? 1 : -1) * (*hours * 60 + *minutes);
  }
  if (!in.at_end()) return fail(ErrorKind::InvalidArgument, kFormatHint);
  // A local clock ahead of UTC shows a later time, so its offset is subtracted: 14:30+02:00 is
  // 12:30 UTC.
  const std::int64_t seconds = days_from_civil(f.year, f.month, f.day) * 86'400 + f.hour * 3'600 + f.minute * 60 +
                               f.second - offset_minutes * 60;
  return seconds * 1000 + f.millis;
}

std::string local_day(TimeMs time, const domain::LocalTime& zone) {
  const std::string stamp = local_stamp(time, zone);
  // Keeps what stands before the hyphen, so 20261215-143000 gives 20261215.
  return stamp.substr(0, stamp.rfind('-'));
}

std::string local_stamp(TimeMs time, const domain::LocalTime& zone) { return domain::stamp(reading_of(time, zone)); }

domain::DayWindow local_day_window(TimeMs time, const domain::LocalTime& zone) {
  const std::chrono::local_days day = floor<std::chrono::days>(reading_of(time, zone));
  // Each midnight is converted on its own. Adding 24 hours to the first instant would miss the
  // next midnight whenever the clocks change in between.
  return {ms_of(zone.instant(day)), ms_of(zone.instant(day + std::chrono::days{1}))};
}

}  // namespace gavelry::codecs
