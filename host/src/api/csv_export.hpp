#pragma once
// The lots and bids as CSV files for a spreadsheet: a header row, then one
// record per lot or bid in the order given; money as plain decimals with two
// places, times in ISO 8601 UTC, absent values as empty cells, text a person
// typed guarded against formulas.

#include <string>
#include <string_view>
#include <vector>

#include "domain/records.hpp"

namespace gavelry::api {

std::string lots_csv(const std::vector<domain::Lot>& lots);
std::string bids_csv(const std::vector<domain::Bid>& bids);

// "gavelry-lots-20261215.csv" for what = "lots", by the local day of `now`.
std::string export_file_name(std::string_view what, domain::TimeMs now);

// A platform's listing file, "gavelry-whatnot-20261217-153000.zip" for the
// platform "WHATNOT" by the local time of `now` to the second (two exports a
// day keep apart); ".csv" when the CSV goes alone, without photos.
std::string export_file_name(std::string_view platform, domain::TimeMs now, bool zip);

}  // namespace gavelry::api
