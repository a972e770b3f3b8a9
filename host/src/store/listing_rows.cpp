/*
 * Converts a lot's listings between domain records and the JSON text exchanged with the store.
 * Reading goes through a parser that does not throw, then shape checks that turn a bad document
 * into an Internal error, and ends with a sort by platform. Writing packs a whole batch into one
 * JSON array of positional rows. Nothing in the text names its columns, so the order of the
 * elements here and in the SQL at the other end must change together.
 */
#include "store/listing_rows.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace gavelry::store {
namespace {

using Json = nlohmann::json;

// Any value that is not a string, null included, reads as absent, so a wrong type in a text column
// is not reported.
std::optional<std::string> optional_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// A platform missing from kListingPlatforms gets the list's size as its rank and so sorts after
// the listed ones.
std::size_t rank(domain::Platform platform) {
  const auto& order = domain::kListingPlatforms;
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), platform) - order.begin());
}

// JSON null means no aspects, while one malformed pair refuses the whole list, so a partial set is
// never returned.
Result<domain::Aspects> aspects_of(const Json& pairs) {
  if (pairs.is_null()) return domain::Aspects{};
  const auto refused = [] {
    return fail(ErrorKind::Internal, "the store holds a listing's aspects of an unknown shape");
  };
  if (!pairs.is_array()) return refused();
  domain::Aspects aspects;
  aspects.reserve(pairs.size());
  for (const Json& pair : pairs) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return refused();
    aspects.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return aspects;
}

}  // namespace

std::optional<std::string> aspects_json(const domain::Aspects& aspects) {
  if (aspects.empty()) return std::nullopt;
  Json pairs = Json::array();
  for (const auto& [name, value] : aspects) pairs.push_back(Json::array({name, value}));
  // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw from
  // here.
  return pairs.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<domain::Aspects> read_aspects_json(std::string_view text) {
  // The false turns exceptions off: bad text yields a discarded value, tested next.
  const Json pairs = Json::parse(text, nullptr, false);
  if (pairs.is_discarded()) return fail(ErrorKind::Internal, "the store holds a listing's aspects that are not JSON");
  return aspects_of(pairs);
}

Result<std::vector<domain::Listing>> read_listings_json(std::string_view text) {
  const Json rows = Json::parse(text, nullptr, false);
  // A discarded value is not an array either, so this one test also covers text that is not JSON.
  if (!rows.is_array()) return fail(ErrorKind::Internal, "the store's listings of a lot are not a JSON array");
  std::vector<domain::Listing> listings;
  listings.reserve(rows.size());
  for (const Json& row : rows) {
    // The size is checked before indexing because operator[] on a const array does not check its
    // bounds; the highest index used below is 11.
    if (!row.is_array() || row.size() != 12 || !row[0].is_string()) {
      return fail(ErrorKind::Internal, "the store holds a listing row of an unknown shape");
    }
    const auto platform = domain::parse_platform(row[0].get<std::string>());
    if (!platform) return fail(ErrorKind::Internal, "the store holds a listing on an unknown platform");
    domain::Listing listing;
    listing.platform = *platform;
    listing.lot_number = optional_text(row[1]);
    listing.category = optional_text(row[2]);
    listing.condition = optional_text(row[3]);
    listing.shipping_profile = optional_text(row[4]);
    listing.listing_id = optional_text(row[5]);
    // A null or fractional value leaves exported_at as a new Listing has it.
    if (row[6].is_number_integer()) listing.exported_at = row[6].get<std::int64_t>();
    listing.export_hash = optional_text(row[7]);
    listing.title = optional_text(row[8]);
    listing.description = optional_text(row[9]);
    auto aspects = aspects_of(row[10]);
    // Unlike the text columns, malformed aspects fail the whole read.
    if (!aspects) return fail(std::move(aspects.error()));
    listing.aspects = std::move(*aspects);
    listing.without_reserve = row[11].is_boolean() && row[11].get<bool>();
    listings.push_back(std::move(listing));
  }
  sort_by_platform(listings);
  return listings;
}

std::string exported_lots_json(const std::vector<domain::ExportedLot>& lots) {
  Json rows = Json::array();
  for (const domain::ExportedLot& lot : lots) rows.push_back(Json::array({lot.lot_id, lot.lot_number}));
  return rows.dump();
}

namespace {
// Both arms are built as Json so that the conditional has one type. A present 0 stays 0 and only
// an absent value becomes null.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}
}  // namespace

std::string sales_json(const std::vector<domain::Lot>& lots) {
  Json rows = Json::array();
  for (const domain::Lot& lot : lots) {
    rows.push_back(Json::array({lot.id, domain::to_string(lot.status), or_null(lot.current_bid), lot.bid_count,
                                or_null(lot.winning_bid), or_null(lot.winner_name), or_null(lot.started_at),
                                or_null(lot.ended_at), lot.updated_at}));
  }
  return rows.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string bidding_json(const std::vector<domain::Lot>& lots) {
  Json rows = Json::array();
  for (const domain::Lot& lot : lots) {
    rows.push_back(Json::array({lot.id, or_null(lot.current_bid), lot.bid_count, lot.updated_at}));
  }
  return rows.dump();
}

std::string listing_ids_json(const std::vector<std::pair<domain::RecordId, std::string>>& ids) {
  Json rows = Json::array();
  for (const auto& [lot_id, listing_id] : ids) rows.push_back(Json::array({lot_id, listing_id}));
  return rows.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// std::sort is not stable, so two listings of equal rank may end up in either order.
void sort_by_platform(std::vector<domain::Listing>& listings) {
  std::sort(listings.begin(), listings.end(),
            [](const auto& a, const auto& b) { return rank(a.platform) < rank(b.platform); });
}

}  // namespace gavelry::store
