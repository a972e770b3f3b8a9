#pragma once
// The lots and bids as CSV files for a spreadsheet: a header row, then one
// record per lot or bid in the order given; money as plain decimals with two
// places, times in ISO 8601 UTC, absent values as empty cells, text a person
// typed guarded against formulas.

#include <string>
#include <string_view>
#include <vector>

#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

std::string lots_csv(const std::vector<domain::Lot>& lots);
std::string bids_csv(const std::vector<domain::Bid>& bids);

// "gavelry-lots-20261215.csv" for what = "lots", by the day of `now` in `zone`.
std::string export_file_name(std::string_view what, domain::TimeMs now, const domain::LocalTime& zone);

// A platform's listing file, "gavelry-whatnot-20261217-153000.zip" for the
// platform "WHATNOT" by the local time of `now` to the second in `zone`, the
// machine's unless a caller gives another (two exports a day keep apart);
// ".csv" when the CSV goes alone, without photos.
std::string export_file_name(std::string_view platform, domain::TimeMs now, bool zip,
                             const domain::LocalTime& zone = domain::system_local_time());

}  // namespace gavelry::api
