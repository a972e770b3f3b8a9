#pragma once
// A report a platform gives back (sales and bids), known by its header row:
// which column holds what, as one table per report in the platform's file.

#include <cstddef>
#include <span>
#include <string_view>

#include "domain/records.hpp"

namespace gavelry::platforms {

// What a column of a report holds.
enum class Role { Order, LotNumber, Title, Price, Buyer, Date, StartDate, ListingId, SoldQuantity, Bids, Status };
inline constexpr std::size_t kRoles = 11;

struct ReportColumn {
  Role role;
  std::string_view spellings;  // "|" between the spellings the platform has used
  bool required;               // the report is known by it
};

// How a report's rows are read beyond their columns.
enum class RowRule {
  Plain,
  SoldQuantity,    // a listings report: a row is a sale when its sold quantity is 1 or more, else bidding
  ItemRowsOnly,    // an orders report whose order rows carry no item: only the item rows are sales
};

struct ReportFormat {
  std::string_view kind;  // on the wire: "EBAY_LISTINGS"
  std::string_view name;  // for people: "eBay active listings report"
  domain::Platform platform;
  bool by_title;  // its lots are found by title when the lot number column is empty
  RowRule rule;
  std::span<const ReportColumn> columns;
};

}  // namespace gavelry::platforms
