/*
 * Turns the enumerations into their wire names and back through name tables. A value's number is
 * its index in its table, and the platform and status parsers use the same index into kPlatforms
 * and kStatuses, so enum, array and table must keep one order.
 */
#include "domain/records.hpp"

namespace gavelry::domain {
namespace {

// Sized from kPlatforms: a surplus name does not compile, but a missing one leaves an empty name
// at the end.
constexpr std::array<std::string_view, kPlatforms.size()> kPlatformNames = {"WHATNOT",  "EBAY",    "HIBID",
                                                                            "PROXIBID", "PELLORA", "OTHER"};
constexpr std::array<std::string_view, 2> kListingTypeNames = {"AUCTION", "BUY_NOW"};
constexpr std::array<std::string_view, kStatuses.size()> kStatusNames = {"DRAFT", "SCHEDULED", "LIVE",
                                                                         "ENDED", "SOLD",      "NO_SALE"};

}  // namespace

// at() throws std::out_of_range for a number outside the enumeration.
std::string_view to_string(Platform platform) { return kPlatformNames.at(static_cast<std::size_t>(platform)); }
std::string_view to_string(LotStatus status) { return kStatusNames.at(static_cast<std::size_t>(status)); }

std::string_view to_string(ListingType type) { return kListingTypeNames.at(static_cast<std::size_t>(type)); }

std::optional<ListingType> parse_listing_type(std::string_view text) {
  // There is no array of listing types to index, so each name is paired with its value by hand.
  if (text == kListingTypeNames[0]) return ListingType::Auction;
  if (text == kListingTypeNames[1]) return ListingType::BuyNow;
  return std::nullopt;
}

bool takes_listings(Platform platform) {
  for (const Platform p : kListingPlatforms) {
    if (p == platform) return true;
  }
  return false;
}

std::optional<Platform> parse_platform(std::string_view text) {
  for (std::size_t i = 0; i < kPlatformNames.size(); ++i) {
    if (kPlatformNames[i] == text) return kPlatforms[i];
  }
  return std::nullopt;
}

std::optional<LotStatus> parse_status(std::string_view text) {
  for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == text) return kStatuses[i];
  }
  return std::nullopt;
}

}  // namespace gavelry::domain
