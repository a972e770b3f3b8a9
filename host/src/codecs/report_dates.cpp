/*
 * Reads a report's date text by trying three forms in turn: a month name with dashes,
 * month/day/year with slashes, then ISO 8601. The first two readers return an empty optional when
 * the text does not have their shape, so the next form is tried, and a Result once they are sure
 * of it, which ends the search even when it holds an error. Both finish in point(), which checks
 * the calendar and turns the fields into milliseconds since the Unix epoch, by a named zone's
 * offset or, without one, through parse_date_time.
 */
#include "codecs/report_dates.hpp"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "codecs/date_time.hpp"
#include "domain/text.hpp"

namespace gavelry::codecs {
namespace {

struct ZoneName {
  std::string_view name;
  int offset_minutes;
};

// Minutes east of UTC, so the US zones are negative: EST is five hours behind, -300. point()
// relies on this sign when it subtracts the offset.
constexpr std::array<ZoneName, 14> kZones = {{
    {"UTC", 0},      {"GMT", 0},      {"Z", 0},        {"EST", -300},   {"EDT", -240},
    {"CST", -360},   {"CDT", -300},   {"MST", -420},   {"MDT", -360},   {"PST", -480},
    {"PDT", -420},   {"AKST", -540},  {"AKDT", -480},  {"HST", -600},
}};

// In lower case because ebay_date lowers the text before comparing; a name's index is its month
// number less one.
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// The length bounds keep the value far inside an int. from_chars stops without an error at the
// first character it cannot use, so the comparison with the end is what refuses "1a".
std::optional<int> digits(std::string_view text, std::size_t min_length, std::size_t max_length) {
  if (text.size() < min_length || text.size() > max_length) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Clock {
  int hour = 0, minute = 0, second = 0;
};

// "16:00", "16:00:01", each optionally followed by " AM" / " PM" (given apart).
std::optional<Clock> read_clock(std::string_view text, std::string_view meridiem) {
  Clock clock;
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  const auto hour = digits(text.substr(0, first), 1, 2);
  // Without a second colon the minutes run to the end of the text. In "16:00:01" the colons are at
  // 2 and 5, so the length is 5 - 2 - 1 = 2.
  const auto minute = digits(text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                     : second - first - 1),
                             2, 2);
  // Seconds left out count as 0, but a second colon must be followed by two digits: "16:00:" is
  // refused.
  const auto seconds = second == std::string_view::npos ? std::optional<int>(0) : digits(text.substr(second + 1), 2, 2);
  if (!hour || !minute || !seconds || *minute > 59 || *seconds > 59) return std::nullopt;
  clock = {*hour, *minute, *seconds};
  if (!meridiem.empty()) {
    const std::string half = domain::ascii_lower(meridiem);
    if ((half != "am" && half != "pm") || clock.hour < 1 || clock.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 4 PM
    // is 16.
    clock.hour = clock.hour % 12 + (half == "pm" ? 12 : 0);
  }
  // Catches a 24-hour time such as "24:00", which has no meridiem and so skipped the 1 to 12
  // check.
  if (clock.hour > 23) return std::nullopt;
  return clock;
}

// The words are views into `text`, which must outlive them. Runs of spaces give no empty words,
// and only the space character separates.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// A civil date and time at a zone's offset, or (no zone) in `local` time.
Result<domain::TimeMs> point(int year, int month, int day, const Clock& clock, std::optional<int> offset_minutes,
                             const domain::LocalTime& local) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // Digits alone let through month 13 or February 30. The check comes before the two paths part,
  // so both give the same message for them.
  if (!date.ok()) return fail(ErrorKind::InvalidArgument, "is not a date of the calendar");
  if (!offset_minutes) {
    char iso[32];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, clock.hour, clock.minute,
                  clock.second);
    // The text carries no zone, so it is read as a local time of `local`.
    return parse_date_time(iso, local);
  }
  // A zone's clock shows UTC plus its offset, so the offset is taken away to get UTC: 16:00:01 PDT
  // less -420 minutes is 23:00:01.
  const auto at = sys_days(date) + hours(clock.hour) + minutes(clock.minute) + seconds(clock.second) -
                  minutes(*offset_minutes);
  return duration_cast<milliseconds>(at.time_since_epoch()).count();
}

// Matches whatever the case of ASCII letters, so "pdt" finds PDT. Empty means an unknown name,
// which ebay_date reports instead of falling back to local time.
std::optional<int> zone_offset(std::string_view name) {
  const std::string upper = [&] {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return out;
  }();
  for (const ZoneName& zone : kZones) {
    if (zone.name == upper) return zone.offset_minutes;
  }
  return std::nullopt;
}

// "Jun-29-26 16:00:01 PDT"
std::optional<Result<domain::TimeMs>> ebay_date(const std::vector<std::string_view>& parts,
                                                const domain::LocalTime& local) {
  const std::string_view date = parts[0];
  // Nine characters is the shortest form, "Jun-29-26"; testing the length first also keeps the two
  // index reads inside the text.
  if (date.size() < 9 || date[3] != '-' || date[6] != '-') return std::nullopt;
  const std::string month_name = domain::ascii_lower(date.substr(0, 3));
  std::size_t month = 0;
  while (month < kMonths.size() && kMonths[month] != month_name) ++month;
  const auto day = digits(date.substr(4, 2), 2, 2);
  auto year = digits(date.substr(7), 2, 4);
  // Ten characters would mean a three-digit year, which the bounds of 2 to 4 digits above let
  // through.
  if (month == kMonths.size() || !day || !year || date.size() == 10) return std::nullopt;
  if (date.size() == 9) *year += 2000;
  Clock clock;
  std::optional<int> offset;
  if (parts.size() >= 2) {
    const auto read = read_clock(parts[1], "");
    if (!read) return std::nullopt;
    clock = *read;
  }
  if (parts.size() == 3) {
    offset = zone_offset(parts[2]);
    // Date and clock have already been read in this form, so the unknown zone is the answer and no
    // other form is tried.
    if (!offset) return Result<domain::TimeMs>(fail(ErrorKind::InvalidArgument, "names a time zone Gavelry does not know"));
  }
  if (parts.size() > 3) return std::nullopt;
  return point(*year, static_cast<int>(month) + 1, *day, clock, offset, local);
}

// "06/29/2026 4:00 PM"
std::optional<Result<domain::TimeMs>> us_date(const std::vector<std::string_view>& parts,
                                              const domain::LocalTime& local) {
  const std::string_view date = parts[0];
  const std::size_t first = date.find('/');
  const std::size_t second = date.find('/', first + 1);
  // Both positions are tested before either is used to cut the text.
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  const auto month = digits(date.substr(0, first), 1, 2);
  const auto day = digits(date.substr(first + 1, second - first - 1), 1, 2);
  const auto year = digits(date.substr(second + 1), 4, 4);
  if (!month || !day || !year || parts.size() > 3) return std::nullopt;
  Clock clock;
  if (parts.size() >= 2) {
    // A third word here can only be AM or PM, as this form takes no zone: "06/29/2026 16:00 PDT"
    // is refused by read_clock.
    const auto read = read_clock(parts[1], parts.size() == 3 ? parts[2] : std::string_view());
    if (!read) return std::nullopt;
    clock = *read;
  }
  return point(*year, *month, *day, clock, std::nullopt, local);
}

}  // namespace

Result<domain::TimeMs> parse_report_date(std::string_view text, const domain::LocalTime& local) {
  const std::string_view trimmed = domain::trim(text);
  const auto parts = words(trimmed);
  if (parts.empty()) return fail(ErrorKind::InvalidArgument, "is empty");
  // "Feb-30-26" stops here with the calendar's error, not the general message at the end.
  if (auto ebay = ebay_date(parts, local)) return std::move(*ebay);
  if (auto us = us_date(parts, local)) return std::move(*us);
  // ISO 8601: a space may stand for the "T", and a date alone is midnight.
  std::string iso(trimmed);
  // A date alone gains its "T" here, so the next line, which looks for a space at index 10, leaves
  // it as it is.
  if (iso.size() == 10 && iso[4] == '-' && iso[7] == '-') iso += "T00:00";
  if (iso.size() > 10 && iso[10] == ' ') iso[10] = 'T';
  if (auto parsed = parse_date_time(iso, local)) return parsed;
  // Replaces parse_date_time's own error, since the text may have been meant as any of the three
  // forms.
  return fail(ErrorKind::InvalidArgument,
              "is not a date Gavelry reads: write it as eBay does (Jun-29-26 16:00:01 PDT), as 2026-06-29 16:00 "
              "or as 06/29/2026 4:00 PM");
}

}  // namespace gavelry::codecs
