/*
 * Turns the JSON value of one request field into its domain value, or into an error whose message
 * reads on from the field's name. Scalar converters test the JSON type first and leave limits and
 * spelling to the domain and codec functions. The converters for listings parse the array's text
 * again with nlohmann and gather faults by place in a FieldFaults; its verdict at the end decides
 * between the whole result and an error listing them. FieldReader's `nested` can then put the
 * request field's name in front of those places, so places here start with "[" and leave that name
 * out.
 */
#include "api/field_values.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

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

// Passes on the number's text rather than a double, so a price such as 19.99 is not rounded to
// binary before its decimals are checked.
Result<std::int64_t> json_number(const JsonValue& value, const domain::NumberLimit& limit) {
  if (value.type != Type::Number) return invalid("must be a number");
  return number(value.text, limit);
}

// Builds the message from the domain's own array, in its order, so a value added there appears in
// the answer without a change here.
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

// The result is a whole number in the limit's smallest unit, with `min` and `max` in that same
// unit: with two decimals, "12.5" is 1250.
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

// Takes whatever platform the domain can parse; the narrower rule that a platform must take
// listings is applied in listing_patches.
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
  // The choices are spelled out by hand, so this text has to change along with what
  // parse_listing_type accepts.
  return invalid("must be one of AUCTION, BUY_NOW");
}

namespace {

using OrderedJson = nlohmann::ordered_json;

// Used both before and after the array's text is parsed, so either check gives the same answer.
constexpr std::string_view kListingsShape = "must be an array of listings, one per platform";

// Each object of `entries` with its place ("[2]"); anything else there is a
// fault saying `shape`.
template <class Each>
void each_object(const OrderedJson& entries, std::string_view shape, FieldFaults& faults, Each each) {
  // A wrong entry does not end the loop, so later ones are still checked, and the index stays the
  // entry's place in the request: for [{...}, 5] the fault is at "[1]".
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    if (entries[i].is_object()) each(entries[i], at);
    else faults.add(at, std::string(shape));
  }
}

// A listing's item specifics: an object of names and text values, in the
// order written; null clears them as {} does. Faults under `at`.
std::optional<domain::Aspects> aspects(const OrderedJson& value, const std::string& at, FieldFaults& faults) {
  if (value.is_null()) return domain::Aspects{};
  if (!value.is_object()) {
    faults.add(at, "must be an object of names and their values, or null");
    return std::nullopt;
  }
  domain::Aspects out;
  // Tracks this object alone; `faults` is shared with the other entries and may already hold
  // theirs.
  bool sound = true;
  for (const auto& [name, text] : value.items()) {
    if (text.is_string()) {
      out.emplace_back(name, text.get<std::string>());
    } else {
      faults.add(at + "." + name, "must be a string");
      sound = false;
    }
  }
  if (!sound) return std::nullopt;
  return out;
}

// A lot's listings as a request gives them; faults name their place, as
// "[1].category".
Result<std::vector<domain::ListingPatch>> listing_patches(const OrderedJson& entries) {
  // Also catches text that failed to parse: with exceptions off, nlohmann returns a discarded
  // value, which is not an array.
  if (!entries.is_array()) return invalid(std::string(kListingsShape));
  if (entries.size() > domain::kListingPlatforms.size()) {
    return invalid("must hold at most one listing per platform (" + std::to_string(domain::kListingPlatforms.size()) +
                   ")");
  }
  FieldFaults faults;
  std::vector<domain::ListingPatch> out;
  const std::string_view shape = "must be an object with a platform";
  each_object(entries, shape, faults, [&](const OrderedJson& entry, const std::string& at) {
    domain::ListingPatch patch;
    // Looked up before the member loop, because that loop sees only members that are present and
    // could not report a missing platform.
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
      // Points at the patch's field for members that hold text or null, so they share one branch
      // below. The outer optional tells whether the member was given, the inner one whether it
      // holds text: no "category" leaves the outer empty, null sets it around an empty inner,
      // "Art" fills both.
      std::optional<std::optional<std::string>>* field = name == "lotNumber"         ? &patch.lot_number
                                                         : name == "category"        ? &patch.category
                                                         : name == "condition"       ? &patch.condition
                                                         : name == "shippingProfile" ? &patch.shipping_profile
                                                         : name == "listingId"       ? &patch.listing_id
                                                         : name == "title"           ? &patch.title
                                                         : name == "description"     ? &patch.description
                                                                                     : nullptr;
      if (name == "platform") continue;
      // This branch and the two after it must come before the nullptr test, since these names have
      // no entry in the table above and would be reported as unknown.
      if (name == "exportedAt" || name == "exportHash") {
        faults.add(at + "." + name, "is read-only: an export sets it");
      } else if (name == "aspects") {
        patch.aspects = aspects(member, at + "." + name, faults);
      } else if (name == "withoutReserve") {
        // Null is a fault here, unlike for the text members, where it clears the field.
        if (member.is_boolean()) patch.without_reserve = member.get<bool>();
        else faults.add(at + "." + name, "must be true or false");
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
    // Added even when the entry had faults; the verdict below then discards the whole list, so a
    // half-filled patch never leaves this function.
    out.push_back(std::move(patch));
  });
  if (auto verdict = std::move(faults).verdict("The listings have invalid fields."); !verdict) {
    return fail(std::move(verdict.error()));
  }
  return out;
}

}  // namespace

std::optional<domain::RecordId> record_id(const nlohmann::ordered_json& value) {
  // nlohmann stores a non-negative integer as unsigned, so negative numbers and fractions fall
  // through to the string test and give nothing.
  if (value.is_number_unsigned()) {
    const auto id = value.get<std::uint64_t>();
    // Checked before the cast, so 9223372036854775808 is refused instead of turning into a
    // negative id.
    if (id >= 1 && id <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<domain::RecordId>(id);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  domain::RecordId id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Leaves one spelling per id: "12" passes, while "012", "+12", "12a", "-3" and a number too
  // large for the type give nothing.
  if (text.empty() || text[0] == '0' || error != std::errc{} || end != text.data() + text.size() || id < 1) {
    return std::nullopt;
  }
  return id;
}

Result<std::vector<domain::ListingPatch>> listings(const JsonValue& value) {
  if (value.type != Type::Array) return invalid(std::string(kListingsShape));
  return listing_patches(OrderedJson::parse(value.text, nullptr, false));
}

Result<std::vector<domain::LotListingsPatch>> lot_listings(const JsonValue& value) {
  constexpr std::string_view kShape = "must be an array of lots, each {\"id\", \"listings\"}";
  if (value.type != Type::Array) return invalid(std::string(kShape));
  const OrderedJson entries = OrderedJson::parse(value.text, nullptr, false);
  if (!entries.is_array()) return invalid(std::string(kShape));
  // An empty list is refused here, whereas a single lot's `listings` may be [] and yields no
  // patches.
  if (entries.empty()) return invalid("must name at least one lot");
  if (entries.size() > kMaxListingLots) {
    return invalid("must name at most " + std::to_string(kMaxListingLots) + " lots");
  }
  FieldFaults faults;
  std::vector<domain::LotListingsPatch> out;
  out.reserve(entries.size());
  const std::string_view shape = "must be an object with the lot's id and its listings";
  each_object(entries, shape, faults, [&](const OrderedJson& entry, const std::string& at) {
    domain::LotListingsPatch lot;
    for (const auto& [name, member] : entry.items()) {
      if (name == "id") {
        if (const auto id = record_id(member)) lot.lot_id = *id;
        else faults.add(at + ".id", "must be a lot's id, such as \"12\"");
      } else if (name == "listings") {
        auto patches = listing_patches(member);
        if (patches) {
          lot.listings = std::move(*patches);
        } else if (patches.error().fields.empty()) {
          // An error without fields is about the array as a whole, such as too many listings, so
          // it is placed on the member itself.
          faults.add(at + ".listings", std::move(patches.error().message));
        } else {
          // Joins the two levels of place: "[1].category" within the first lot becomes
          // "[0].listings[1].category".
          for (FieldError& fault : patches.error().fields) faults.add(at + ".listings" + fault.field, fault.message);
        }
      } else {
        faults.add(at + "." + name, "is not a known field");
      }
    }
    // Asks for presence only; an id that is there but malformed was already reported in the loop
    // and gets no second fault.
    if (!entry.contains("id")) faults.add(at + ".id", "is required");
    if (!entry.contains("listings")) faults.add(at + ".listings", "is required");
    out.push_back(std::move(lot));
  });
  if (auto verdict = std::move(faults).verdict(domain::kChangeFaults); !verdict) {
    return fail(std::move(verdict.error()));
  }
  return out;
}

Result<bool> flag(const JsonValue& value) {
  if (value.type != Type::Boolean) return invalid("must be true or false");
  // A boolean's value is kept as its JSON text, and the type test above leaves just "true" or
  // "false".
  return value.text == "true";
}

}  // namespace gavelry::api::field
