#pragma once
// Points in time as the wire writes them, and the local calendar of a zone:
// the machine's in the programs (domain::system_local_time), a fixed one in
// tests.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::codecs {

// ISO 8601 in UTC with milliseconds: "2026-12-15T14:30:00.000Z".
std::string format_utc(domain::TimeMs time);

// "YYYY-MM-DDTHH:MM", optionally with ":SS" and a fraction of a second, read
// as a local time of `zone`; the same followed by "Z" or "+HH:MM"/"-HH:MM"
// names its own offset. Digits beyond milliseconds are dropped. A local time
// that a clock change skips is refused rather than moved.
Result<domain::TimeMs> parse_date_time(std::string_view text, const domain::LocalTime& zone);

// The local calendar day of `time` as "YYYYMMDD" (the day in a lot number).
std::string local_day(domain::TimeMs time, const domain::LocalTime& zone);

// The local date and time of `time` to the second as "YYYYMMDD-HHMMSS".
std::string local_stamp(domain::TimeMs time, const domain::LocalTime& zone);

// [start, end) of the local day holding `time`; 23 or 25 hours long on the
// days the clocks change.
domain::DayWindow local_day_window(domain::TimeMs time, const domain::LocalTime& zone);

}  // namespace gavelry::codecs
