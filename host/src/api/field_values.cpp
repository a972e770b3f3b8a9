#include "api/field_values.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "codecs/date_time.hpp"
#include "codecs/decimal.hpp"

namespace gavelry::api::field {

using codecs::parse_date_time;
using codecs::read_scaled;

namespace {

using Type = JsonValue::Type;

tl::unexpected<Error> invalid(std::string message) { return fail(ErrorKind::InvalidArgument, std::move(message)); }

Result<std::string> text(const JsonValue& value, const domain::TextLimit& limit) {
  if (value.type != Type::String) return invalid("must be a string");
  return domain::checked_text(limit, value.text);
}

Result<std::int64_t> json_number(const JsonValue& value, const domain::NumberLimit& limit) {
  if (value.type != Type::Number) return invalid("must be a number");
  return number(value.text, limit);
}

template <class Enum, std::size_t N>
std::string one_of(const std::array<Enum, N>& values) {
  std::string message = "must be one of ";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) message += ", ";
    message += domain::to_string(values[i]);
  }
  return message;
}

}  // namespace

Result<std::int64_t> number(std::string_view number_text, const domain::NumberLimit& limit) {
  return read_scaled(number_text,
                     {.scale = limit.decimals, .min = limit.min, .max = limit.max, .out_of_range = limit.message});
}

std::string one_of_platforms() { return one_of(domain::kPlatforms); }
std::string one_of_statuses() { return one_of(domain::kStatuses); }

Result<std::string> title(const JsonValue& value) { return text(value, domain::kTitle); }
Result<std::string> description(const JsonValue& value) { return text(value, domain::kDescription); }
Result<std::string> bidder_id(const JsonValue& value) { return text(value, domain::kBidderId); }
Result<std::string> bidder_name(const JsonValue& value) { return text(value, domain::kBidderName); }
Result<std::string> winner_name(const JsonValue& value) { return text(value, domain::kWinnerName); }

Result<domain::Platform> platform(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  if (const auto parsed = domain::parse_platform(value.text)) return *parsed;
  return invalid(one_of_platforms());
}

Result<domain::LotStatus> status(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  if (const auto parsed = domain::parse_status(value.text)) return *parsed;
  return invalid(one_of_statuses());
}

Result<domain::Cents> starting_price(const JsonValue& value) { return json_number(value, domain::kStartingPrice); }
Result<domain::Cents> reserve_price(const JsonValue& value) { return json_number(value, domain::kReservePrice); }
Result<domain::Cents> winning_bid(const JsonValue& value) { return json_number(value, domain::kWinningBid); }
Result<domain::Cents> bid_amount(const JsonValue& value) { return json_number(value, domain::kBidAmount); }
Result<std::int64_t> item_count(const JsonValue& value) { return json_number(value, domain::kItemCount); }

Result<domain::TimeMs> date_time(const JsonValue& value, const domain::LocalTime& zone) {
  if (value.type != Type::String) return invalid("must be a string");
  return parse_date_time(value.text, zone);
}

Result<domain::Cents> buy_now_price(const JsonValue& value) { return json_number(value, domain::kBuyNowPrice); }
Result<std::int64_t> quantity(const JsonValue& value) { return json_number(value, domain::kQuantity); }

Result<domain::ListingType> listing_type(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  if (const auto parsed = domain::parse_listing_type(value.text)) return *parsed;
  return invalid("must be one of AUCTION, BUY_NOW");
}

Result<std::vector<domain::ListingPatch>> listings(const JsonValue& value) {
  using Json = nlohmann::json;
  if (value.type != Type::Array) return invalid("must be an array of listings, one per platform");
  const Json entries = Json::parse(value.text, nullptr, false);
  if (!entries.is_array()) return invalid("must be an array of listings, one per platform");
  if (entries.size() > domain::kListingPlatforms.size()) {
    return invalid("must hold at most one listing per platform (" + std::to_string(domain::kListingPlatforms.size()) +
                   ")");
  }
  FieldFaults faults;
  std::vector<domain::ListingPatch> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Json& entry = entries[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      faults.add(at, "must be an object with a platform");
      continue;
    }
    domain::ListingPatch patch;
    const auto platform = entry.find("platform");
    if (platform == entry.end()) {
      faults.add(at + ".platform", "is required");
    } else if (!platform->is_string()) {
      faults.add(at + ".platform", "must be a string");
    } else if (const auto parsed = domain::parse_platform(platform->get<std::string>());
               parsed && domain::takes_listings(*parsed)) {
      patch.platform = *parsed;
    } else {
      faults.add(at + ".platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID");
    }
    for (const auto& [name, member] : entry.items()) {
      std::optional<std::optional<std::string>>* field = name == "lotNumber"         ? &patch.lot_number
                                                         : name == "category"        ? &patch.category
                                                         : name == "condition"       ? &patch.condition
                                                         : name == "shippingProfile" ? &patch.shipping_profile
                                                         : name == "listingId"       ? &patch.listing_id
                                                                                     : nullptr;
      if (name == "platform") continue;
      if (name == "exportedAt" || name == "exportHash") {
        faults.add(at + "." + name, "is read-only: an export sets it");
      } else if (field == nullptr) {
        faults.add(at + "." + name, "is not a known field");
      } else if (member.is_null()) {
        field->emplace();
      } else if (member.is_string()) {
        field->emplace(member.get<std::string>());
      } else {
        faults.add(at + "." + name, "must be a string or null");
      }
    }
    out.push_back(std::move(patch));
  }
  if (auto verdict = std::move(faults).verdict("The listings have invalid fields."); !verdict) {
    return fail(std::move(verdict.error()));
  }
  return out;
}

Result<bool> flag(const JsonValue& value) {
  if (value.type != Type::Boolean) return invalid("must be true or false");
  return value.text == "true";
}

}  // namespace gavelry::api::field
