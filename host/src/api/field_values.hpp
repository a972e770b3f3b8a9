#pragma once
// One request field's JSON value turned into its domain value. Each function
// fails with InvalidArgument and a message that completes "<field> ...":
// "must be a string", "must have at most 2 decimal places".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/json_object.hpp"
#include "core/field_faults.hpp"
#include "core/result.hpp"
#include "domain/field_limits.hpp"
#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::api::field {

// Texts and numbers within their limits in domain/field_limits.hpp.
Result<std::string> title(const JsonValue& value);
Result<std::string> description(const JsonValue& value);
Result<std::string> bidder_id(const JsonValue& value);
Result<std::string> bidder_name(const JsonValue& value);
Result<std::string> winner_name(const JsonValue& value);
Result<domain::Platform> platform(const JsonValue& value);
Result<domain::LotStatus> status(const JsonValue& value);
Result<domain::Cents> starting_price(const JsonValue& value);
Result<domain::Cents> reserve_price(const JsonValue& value);
Result<domain::Cents> winning_bid(const JsonValue& value);
Result<domain::Cents> bid_amount(const JsonValue& value);
Result<std::int64_t> item_count(const JsonValue& value);
Result<domain::TimeMs> date_time(const JsonValue& value, const domain::LocalTime& zone);  // see parse_date_time
Result<bool> flag(const JsonValue& value);
Result<domain::ListingType> listing_type(const JsonValue& value);
Result<domain::Cents> buy_now_price(const JsonValue& value);
Result<std::int64_t> quantity(const JsonValue& value);
// A lot's listings in a request: each {platform, lotNumber?, category?,
// condition?, shippingProfile?, listingId?, title?, description?, aspects?,
// withoutReserve?}, a null member clearing its field; aspects an object of
// names and values, in order. Faults name their place, as "[1].category" or
// "[0].aspects.Brand", in the error's fields.
Result<std::vector<domain::ListingPatch>> listings(const JsonValue& value);

// At most this many lots in one request that changes several lots' listings.
inline constexpr std::size_t kMaxListingLots = 1000;

// The lots of such a request: [{id, listings}, ...], each id as the wire
// writes it ("12"), its listings as `listings` reads them. Faults name their
// place, as "[2].id" or "[0].listings[1].category".
Result<std::vector<domain::LotListingsPatch>> lot_listings(const JsonValue& value);

// A record's id as the wire writes it ("12"), or as a plain JSON integer;
// nothing for any other value.
std::optional<domain::RecordId> record_id(const nlohmann::ordered_json& value);

// A number's text (JSON's grammar) within `limit`, in its units; shared with
// the CSV import.
Result<std::int64_t> number(std::string_view number_text, const domain::NumberLimit& limit);

// Helpers shared with the query parameters.
std::string one_of_platforms();  // "must be one of WHATNOT, HIBID, ..."
std::string one_of_statuses();

}  // namespace gavelry::api::field
