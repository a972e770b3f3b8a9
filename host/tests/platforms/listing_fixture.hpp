#pragma once
// A lot every platform takes, with that platform's own entry of it, the
// settings an export needs, and the file read back cell by cell with the
// project's own CSV reader.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codecs/csv_reader.hpp"
#include "domain/settings.hpp"
#include "platforms/ebay.hpp"
#include "platforms/hibid.hpp"
#include "platforms/listing_file.hpp"
#include "platforms/proxibid.hpp"
#include "platforms/whatnot.hpp"

namespace gavelry::platforms {

inline void PrintTo(const Fault& f, std::ostream* out) {
  *out << "{" << (f.lot ? std::to_string(*f.lot) : "settings") << ", " << f.field << ", " << f.message << "}";
}

namespace testing_support {

inline const Marketplace* const kAll[] = {&whatnot(), &ebay(), &proxibid(), &hibid()};

inline ListingRow lot_for(const Marketplace& platform) {
  ListingRow lot;
  lot.lot_id = "AL-20261215-0007";
  lot.title = "Silver dollar, 1921";
  lot.description = "Morgan dollar.\nLight wear.";
  lot.starting_price = 2000;
  lot.lot_number = "00127";
  lot.photo_count = 2;
  switch (platform.platform()) {
    case domain::Platform::Whatnot:
      lot.category = "Coins & Money > Coins & Bullion";
      lot.condition = "Good";
      lot.shipping_profile = "0-1 oz";
      break;
    case domain::Platform::Ebay:
      lot.category = "39464";
      lot.condition = "3000";
      break;
    case domain::Platform::Proxibid:
      lot.starting_price = 0;  // its loader has no starting price: the opening bid is set on Proxibid
      break;
    case domain::Platform::Hibid:
      lot.category = "Coins";
      lot.condition = "Good";
      break;
    default: break;
  }
  return lot;
}

// What an export needs: where the photos are, and eBay's place, shipping
// and returns without business policies.
inline domain::Settings settings() {
  domain::Settings s;
  s.photo_base_url = "https://photos.example.com/lots/";
  s.ebay.location = "Austin, TX";
  s.ebay.shipping_service = "USPSGroundAdvantage";
  s.ebay.shipping_cost = 495;
  return s;
}

// The file's records from the header on, each as header -> cell.
inline std::vector<std::map<std::string, std::string>> rows_of(const Marketplace& platform, const std::string& file) {
  const codecs::CsvTable table = codecs::read_csv(file);
  EXPECT_FALSE(table.fault) << table.fault->message;
  const std::size_t header = platform.platform() == domain::Platform::Ebay ? 1 : 0;
  std::vector<std::map<std::string, std::string>> rows;
  if (table.records.size() <= header) return rows;
  const auto& names = table.records[header].cells;
  for (std::size_t r = header + 1; r < table.records.size(); ++r) {
    const auto& cells = table.records[r].cells;
    EXPECT_EQ(cells.size(), names.size()) << "record " << r;
    auto& row = rows.emplace_back();
    for (std::size_t c = 0; c < cells.size() && c < names.size(); ++c) row[names[c]] = cells[c];
  }
  return rows;
}

using Cells = std::vector<std::pair<std::string, std::string>>;

inline void expect_cells(const std::map<std::string, std::string>& row, const Cells& expected) {
  for (const auto& [header, cell] : expected) {
    const auto found = row.find(header);
    ASSERT_NE(found, row.end()) << "no column " << header;
    EXPECT_EQ(found->second, cell) << header;
  }
}

}  // namespace testing_support
}  // namespace gavelry::platforms
