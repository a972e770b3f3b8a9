#pragma once
// A platform's listing file made and checked through its Marketplace: the
// rules every file shares (text cells, lot numbers that name photo files,
// photos, repeated numbers) beside the platform's own. Pure: rows in, faults
// or CSV bytes (UTF-8, CRLF, RFC 4180, no BOM) out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/settings.hpp"
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {

// The platform's lot number for a lot that has none yet; `next_in_catalog`
// is the number a catalog-numbered platform gives it (see Numbering).
std::string propose_lot_number(const Marketplace& platform, std::string_view lot_id, std::int64_t next_in_catalog);

// Every fault of the settings, then of each lot in order; empty when the
// platform would take the file.
std::vector<Fault> check(const Marketplace& platform, const std::vector<ListingRow>& rows,
                         const domain::Settings& settings);

// What the user should know that does not stop the file: the file as a
// whole first (an image column left empty), then each lot's (a cell a
// spreadsheet would run, a value the platform may not know, what the file
// cannot carry).
std::vector<Fault> warnings(const Marketplace& platform, const std::vector<ListingRow>& rows,
                            const domain::Settings& settings);

// The file to upload: the preamble, the header, then one row per lot in
// order, each cell exactly as the seller wrote it. Call only when check()
// found no fault: a lot that breaks a rule is written as it is, and the
// platform refuses the row.
std::string file(const Marketplace& platform, const std::vector<ListingRow>& rows, const domain::Settings& settings);

// The names the lot's photo files must be uploaded under, "{lot_number}-{n}.jpg"
// from n = 1, as many as the platform's file carries; the rest are left out.
std::vector<std::string> photo_names(const Marketplace& platform, const ListingRow& row);

// Those names' public URLs under the settings' photo base URL (the name
// percent-encoded), or none without a base URL.
std::vector<std::string> photo_urls(const Marketplace& platform, const ListingRow& row,
                                    const domain::Settings& settings);

}  // namespace gavelry::platforms
