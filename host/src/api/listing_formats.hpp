#pragma once
// Each platform's file layout and limits, one table per platform: a column's
// header spelling sits beside how its cell is made, so changing a spelling
// is one line. Only listing_files.cpp uses these.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "api/listing_files.hpp"
#include "codecs/csv_writer.hpp"
#include "domain/settings.hpp"

namespace gavelry::api::listing {

struct Row {
  const ExportLot& lot;
  const ExportSettings& settings;
};

struct Column {
  std::string_view header;
  void (*cell)(codecs::CsvWriter& out, const Row& row);
};

struct Format {
  std::string_view name;                       // in messages: "must be at most 80 characters long for Whatnot"
  std::span<const std::string_view> preamble;  // a record before the header (eBay's Info row)
  std::span<const Column> columns;
  std::size_t max_title;        // code points
  std::size_t max_description;  // code points; 0 when no limit is known
  std::size_t max_photos;       // the photos the file carries; 0 for every one
  bool needs_photos;            // at least one, at a public URL in the file
  bool links_photos;            // the file names each photo's public URL
};

const Format& format_of(Target target);

// The same three spellings the settings accept.
using domain::kWhatnotHazmat;
inline constexpr std::array<std::string_view, 5> kEbayDurations = {"Days_1", "Days_3", "Days_5", "Days_7",
                                                                   "Days_10"};
inline constexpr std::string_view kEbayDefaultDuration = "Days_7";
// Three business days: room for a reseller who packs lots after an auction
// closes, inside every eBay category's allowed handling times.
inline constexpr int kEbayDefaultDispatchDays = 3;
inline constexpr int kEbayMaxDispatchDays = 30;
inline constexpr std::size_t kEbayMaxCustomLabel = 50;

// Whatnot's "Category > Sub Category" as its two trimmed parts; the second is
// empty when there is no ">".
std::pair<std::string_view, std::string_view> whatnot_category(std::string_view category);

// The starting bid of one unit; the lot's when it is sold as one.
inline domain::Cents starting_per_unit(const ExportLot& lot) {
  return lot.quantity > 1 ? lot.starting_price / lot.quantity : lot.starting_price;
}

// Whatnot's Price: a unit's starting bid for an auction (Whatnot auctions a
// quantity one unit at a time), the buy-now price for Buy it Now.
inline domain::Cents whatnot_price(const ExportLot& lot) {
  return lot.listing_type == ListingType::BuyNow ? lot.buy_now_price.value_or(0) : starting_per_unit(lot);
}

}  // namespace gavelry::api::listing
