#pragma once
// A lot's listings as PostgreSQL hands them over with the lot's row: one JSON
// array of [platform, lot_number, category, condition, shipping_profile,
// listing_id, exported_at (ms), export_hash, title, description, aspects,
// without_reserve], so that a page of lots stays one round trip. SQLite reads
// them as rows of their own. Both keep a listing's aspects as JSON text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::store {

// In kListingPlatforms order; Internal when the text is not such an array.
Result<std::vector<domain::Listing>> read_listings_json(std::string_view text);

// A listing's aspects as their column keeps them: a JSON array of [name,
// value] pairs, so that their order holds in whatever reads it; none when
// there are none.
std::optional<std::string> aspects_json(const domain::Aspects& aspects);
// Internal when the text is not such an array.
Result<domain::Aspects> read_aspects_json(std::string_view text);

// Sorts a lot's listings into kListingPlatforms order, the order the API
// gives them in.
void sort_by_platform(std::vector<domain::Listing>& listings);

// An export's lots as the one parameter of the statement that marks them:
// a JSON array of [lot id, lot number].
std::string exported_lots_json(const std::vector<domain::ExportedLot>& lots);

// The same for a report's changes. A sale: [id, status, current_bid,
// bid_count, winning_bid, winner_name, started_at, ended_at, updated_at];
// bidding: [id, current_bid, bid_count, updated_at]; listing ids: [id, id
// text]. Absent values are JSON null.
std::string sales_json(const std::vector<domain::Lot>& lots);
std::string bidding_json(const std::vector<domain::Lot>& lots);
std::string listing_ids_json(const std::vector<std::pair<domain::RecordId, std::string>>& ids);

}  // namespace gavelry::store
