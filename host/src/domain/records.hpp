#pragma once
// The records a reseller keeps: lots and the bids on them, with the two
// enumerations that classify them. Money is integer US cents and every point
// in time is milliseconds since the Unix epoch (UTC); the API turns both into
// the dollars and ISO 8601 texts of the wire.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gavelry::domain {

using Cents = std::int64_t;
using TimeMs = std::int64_t;
using RecordId = std::int64_t;

enum class Platform { Whatnot, Ebay, Hibid, Proxibid, Pellora, Other };
enum class LotStatus { Draft, Scheduled, Live, Ended, Sold, NoSale };
// How a lot is offered: bid on, or bought outright at its buy-now price.
enum class ListingType { Auction, BuyNow };

inline constexpr std::array kPlatforms = {Platform::Whatnot, Platform::Ebay,    Platform::Hibid,
                                          Platform::Proxibid, Platform::Pellora, Platform::Other};
// The platforms that take bulk listing files, so a lot keeps a listing on
// each: in the order a lot's listings are shown.
inline constexpr std::array kListingPlatforms = {Platform::Whatnot, Platform::Ebay, Platform::Hibid,
                                                 Platform::Proxibid};
inline constexpr std::array kStatuses = {LotStatus::Draft, LotStatus::Scheduled, LotStatus::Live,
                                         LotStatus::Ended, LotStatus::Sold,      LotStatus::NoSale};

// The upper-case wire names ("WHATNOT", "NO_SALE") and back; parsing is exact.
std::string_view to_string(Platform platform);
std::string_view to_string(LotStatus status);
std::string_view to_string(ListingType type);
std::optional<Platform> parse_platform(std::string_view text);
std::optional<LotStatus> parse_status(std::string_view text);
std::optional<ListingType> parse_listing_type(std::string_view text);
bool takes_listings(Platform platform);  // one of kListingPlatforms

// Item specifics, name -> value, in the order the user gave them (eBay
// writes one column per name, in the order first met).
using Aspects = std::vector<std::pair<std::string, std::string>>;

// A lot as one platform knows it. Each platform has its own vocabulary, so
// category and condition are kept per platform.
struct Listing {
  Platform platform = Platform::Other;
  std::optional<std::string> lot_number;  // the lot's number on that platform; proposed at the first export
  std::optional<std::string> category;
  std::optional<std::string> condition;
  std::optional<std::string> shipping_profile;
  std::optional<std::string> listing_id;  // the platform's own id, once known
  // The listing's own title and description there, when the lot's do not
  // fit that platform (HiBid's titles are shorter than eBay's); none: the lot's.
  std::optional<std::string> title;
  std::optional<std::string> description;
  Aspects aspects;
  // The lot's reserve price stays off that platform's file: the seller sets
  // it on the platform, or sells without one there.
  bool without_reserve = false;
  // The last export of the lot to that platform: when, and the file's SHA-256.
  std::optional<TimeMs> exported_at;
  std::optional<std::string> export_hash;

  bool operator==(const Listing&) const = default;
};

// What a user may change of a listing: an absent member leaves the field
// alone, a present empty one clears it.
struct ListingPatch {
  Platform platform = Platform::Other;
  std::optional<std::optional<std::string>> lot_number;
  std::optional<std::optional<std::string>> category;
  std::optional<std::optional<std::string>> condition;
  std::optional<std::optional<std::string>> shipping_profile;
  std::optional<std::optional<std::string>> listing_id;
  std::optional<std::optional<std::string>> title;
  std::optional<std::optional<std::string>> description;
  std::optional<Aspects> aspects;  // replaces them whole; empty clears them
  std::optional<bool> without_reserve;

  bool operator==(const ListingPatch&) const = default;
};

// One lot's listings changed by a request that changes several lots' at once.
struct LotListingsPatch {
  RecordId lot_id = 0;
  std::vector<ListingPatch> listings;  // merged by platform, as a LotPatch's are

  bool operator==(const LotListingsPatch&) const = default;
};

struct Lot {
  RecordId id = 0;
  std::string lot_number;  // "AL-20261215-0001"; the wire calls it lotId
  Platform platform = Platform::Other;
  std::string title;
  std::optional<std::string> description;
  std::int64_t item_count = 1;
  Cents starting_price = 0;
  std::optional<Cents> reserve_price;
  std::optional<Cents> current_bid;
  std::int64_t bid_count = 0;
  LotStatus status = LotStatus::Draft;
  std::optional<TimeMs> scheduled_at;
  TimeMs created_at = 0;
  TimeMs updated_at = 0;
  std::optional<Cents> winning_bid;
  std::optional<std::string> winner_name;
  // When the lot went LIVE, and when it reached ENDED (and so SOLD or
  // NO_SALE): for analytics; not on the wire.
  std::optional<TimeMs> started_at;
  std::optional<TimeMs> ended_at;
  // Read from its photos, never written with the lot.
  std::int64_t photo_count = 0;
  std::optional<RecordId> cover_photo_id;  // the photo at position 1
  // For the platforms' files.
  std::optional<ListingType> listing_type;
  std::optional<Cents> buy_now_price;   // one unit's
  std::optional<std::int64_t> quantity;  // units sold separately; a lot sold as one has 1
  std::vector<Listing> listings;         // in kListingPlatforms order, one per platform at most

  bool operator==(const Lot&) const = default;
};

struct Bid {
  RecordId id = 0;
  RecordId lot_id = 0;     // the lot's record key
  std::string lot_number;  // the lot's lotId, which the wire's Bid.lotId carries
  std::string bidder_id;
  std::optional<std::string> bidder_name;
  Platform platform = Platform::Other;
  Cents amount = 0;
  TimeMs bid_at = 0;
  bool is_winning = false;
  bool is_auto_bid = false;

  bool operator==(const Bid&) const = default;
};

// A lot as the user creates it; the store assigns the rest.
struct NewLot {
  std::string title;
  std::optional<std::string> description;
  Platform platform = Platform::Other;
  Cents starting_price = 0;
  std::optional<Cents> reserve_price;
  std::optional<TimeMs> scheduled_at;
  std::int64_t item_count = 1;
  std::optional<ListingType> listing_type;
  std::optional<Cents> buy_now_price;
  std::optional<std::int64_t> quantity;
  std::vector<ListingPatch> listings;  // null members mean the same as absent ones
};

// A partial edit: an absent member leaves the field alone; for an optional
// field, a present empty value clears it.
struct LotPatch {
  std::optional<std::string> title;
  std::optional<std::optional<std::string>> description;
  std::optional<Platform> platform;
  std::optional<Cents> starting_price;
  std::optional<std::optional<Cents>> reserve_price;
  std::optional<std::optional<TimeMs>> scheduled_at;
  std::optional<std::int64_t> item_count;
  std::optional<std::optional<ListingType>> listing_type;
  std::optional<std::optional<Cents>> buy_now_price;
  std::optional<std::optional<std::int64_t>> quantity;
  std::vector<ListingPatch> listings;  // merged by platform into the lot's
};

// A lot written into a platform's file: the number it went under there.
struct ExportedLot {
  RecordId lot_id = 0;
  std::string lot_number;
};

struct StatusChange {
  LotStatus to = LotStatus::Draft;
  std::optional<Cents> winning_bid;  // ENDED -> SOLD; defaults to the current bid
  std::optional<std::string> winner_name;
};

struct NewBid {
  std::string bidder_id;
  std::optional<std::string> bidder_name;
  Cents amount = 0;
  bool is_auto_bid = false;
  std::optional<TimeMs> bid_at;  // defaults to the time it is recorded
};

struct LotFilter {
  std::optional<LotStatus> status;
  std::optional<Platform> platform;
  std::optional<std::int64_t> limit;  // at most this many lots
  std::int64_t offset = 0;             // after skipping this many
  // Only lots whose title or lot number holds this text, ignoring the case
  // of ASCII letters.
  std::optional<std::string> search;
};

// A slice of a newest-first list.
struct Page {
  std::optional<std::int64_t> limit;  // at most this many records
  std::int64_t offset = 0;             // after skipping this many
};

// [start, end) of the machine's local day, for the "today" figures.
struct DayWindow {
  TimeMs start = 0;
  TimeMs end = 0;
};

struct Stats {
  std::int64_t lots_created_today = 0;
  std::int64_t bids_today = 0;
  std::int64_t active_lots = 0;  // LIVE
  std::int64_t total_lots = 0;
  std::int64_t total_bids = 0;
  std::int64_t total_sold = 0;
  std::int64_t total_no_sale = 0;
  Cents total_revenue = 0;  // sum of winning_bid over SOLD lots
  std::array<std::int64_t, kStatuses.size()> by_status{};      // indexed like kStatuses
  std::array<std::int64_t, kPlatforms.size()> by_platform{};   // indexed like kPlatforms
  std::vector<Lot> recent_lots;  // the 5 newest
  std::vector<Bid> recent_bids;  // the 5 newest

  bool operator==(const Stats&) const = default;
};

}  // namespace gavelry::domain
