#pragma once
// The bulk listing files that Whatnot, eBay, Proxibid and HiBid take, and the
// checks each platform's rules need before a file is worth uploading. Pure:
// plain structs in, faults or CSV bytes (UTF-8, CRLF, RFC 4180, no BOM) out.
// Each platform's column spellings, value spellings and limits live in one
// table per platform (listing_formats.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/records.hpp"

namespace gavelry::api::listing {

enum class Target { Whatnot, Ebay, Proxibid, Hibid };
enum class ListingType { Auction, BuyNow };

struct ExportLot {
  std::string lot_id;  // the lot's own number, "AL-20261215-0007"
  std::string title;
  std::optional<std::string> description;
  domain::Cents starting_price = 0;            // the whole lot's starting bid
  std::optional<domain::Cents> reserve_price;  // the whole lot's
  // What one buyer pays for one unit: a lot sold as one has quantity 1, so
  // there it is the whole lot's price.
  std::optional<domain::Cents> buy_now_price;
  ListingType listing_type = ListingType::Auction;
  std::int64_t quantity = 1;  // units sold separately; a lot sold as one has 1

  // This platform's entry of the lot:
  std::string lot_number;                // the platform's lot number (see propose_lot_number)
  std::optional<std::string> category;   // Whatnot: "Category > Sub Category"; eBay: numeric leaf id; HiBid: free text
  std::optional<std::string> condition;  // Whatnot: condition name; eBay: numeric ConditionID; HiBid: free text
  std::optional<std::string> shipping_profile;  // Whatnot only; else the settings' default
  int photo_count = 0;  // the lot's photos, in order; photo n is the file "{lot_number}-{n}.jpg"
};

struct ExportSettings {
  // https://.../ where the user uploads the photo files; photo n's URL is
  // this base + "/" (when missing) + "{lot_number}-{n}.jpg".
  std::optional<std::string> photo_base_url;
  struct Whatnot {
    std::optional<std::string> shipping_profile;  // the default for lots without one
    std::optional<std::string> hazmat;            // "Not Hazmat" when absent
  } whatnot;
  struct Ebay {
    std::optional<std::string> location;  // required: eBay's item location
    std::optional<std::string> duration;  // auctions; "Days_7" when absent (fixed price is always GTC)
    std::optional<std::string> shipping_profile, return_profile, payment_profile;
    std::optional<int> dispatch_time_max;  // business days; 3 when absent
  } ebay;
};

// One reason the file would be refused or wrong.
struct Fault {
  std::optional<std::size_t> lot;  // index into the lots; nothing for a fault of the settings
  std::string field;    // wire name: "title", "lotNumber", "photos", or a setting's, "ebay.location"
  std::string message;  // completes "<field> ...", naming the limit or the allowed values

  bool operator==(const Fault&) const = default;
};

// The platform's name as messages spell it: "Whatnot", "eBay", ...
std::string_view format_name(Target target);

// The platform's lot number for a lot that has none yet: Whatnot and eBay
// keep the lot's own number; Proxibid (letters and digits only) and HiBid
// (image names split on "-") take its digits, "AL-20261215-0007" ->
// "202612150007".
std::string propose_lot_number(Target target, std::string_view lot_id);

// Every fault of the settings, then of each lot in order; empty when the
// platform would take the file.
std::vector<Fault> check(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings);

// What the user should know that does not stop the file: a file that links
// its photos while the settings have no base URL for them, so its image
// columns stay empty.
std::vector<Fault> notices(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings);

// The file to upload: a header (eBay: an Info row, then the header), then one
// row per lot in order. Call only when check() found no fault: a lot that
// breaks a rule is written as it is, and the platform refuses the row.
std::string file(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings);

// The names the lot's photo files must be uploaded under, "{lot_number}-{n}.jpg"
// from n = 1, as many as the platform's file carries (Whatnot 8, eBay 24,
// Proxibid 100, HiBid every one); the photos past those are left out.
std::vector<std::string> photo_names(Target target, const ExportLot& lot);

// Those names' public URLs under the settings' photo base URL (the name
// percent-encoded), or none without a base URL.
std::vector<std::string> photo_urls(Target target, const ExportLot& lot, const ExportSettings& settings);

}  // namespace gavelry::api::listing
