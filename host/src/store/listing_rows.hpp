#pragma once
// A lot's listings as both databases hand them over with the lot's row: one
// JSON array of [platform, lot_number, category, condition, shipping_profile,
// listing_id, exported_at (ms), export_hash], built by the database so that a
// page of lots stays one statement.

#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::store {

// In kListingPlatforms order; Internal when the text is not such an array.
Result<std::vector<domain::Listing>> read_listings_json(std::string_view text);

}  // namespace gavelry::store
