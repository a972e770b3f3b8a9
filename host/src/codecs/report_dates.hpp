#pragma once
// The dates the platforms' reports write, read as points in time.

#include <string_view>

#include "core/result.hpp"
#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::codecs {

// Any of:
// - eBay's "Jun-29-26 16:00:01 PDT" (or without the time, or a four-digit
//   year), in the zone it names: the US zones' abbreviations, UTC and GMT;
// - ISO 8601 as parse_date_time reads it, a space allowed for the "T", or a
//   date alone ("2026-06-29");
// - "06/29/2026" with an optional "16:00", ":01" and "AM"/"PM".
// A time without a zone is a local time of `local`; a date alone is its
// local midnight. InvalidArgument, a message that completes "<column> ...",
// for anything else. The machine's zone unless a caller gives another.
Result<domain::TimeMs> parse_report_date(std::string_view text,
                                         const domain::LocalTime& local = domain::system_local_time());

}  // namespace gavelry::codecs
