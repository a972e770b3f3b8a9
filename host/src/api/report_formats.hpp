#pragma once
// The platforms' reports Gavelry reads back, each by its header row, and the
// mappings a user makes for any other CSV. Each report's columns are a table
// in its platform's file (platforms/), so that a spelling is one line to
// change.
// Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"
#include "domain/report_results.hpp"

namespace gavelry::api {

// The kind of a file read through a user's mapping; a platform's own report
// is of the kind its format names ("EBAY_LISTINGS").
inline constexpr std::string_view kMappedReport = "MAPPED";

// A user's mapping of a CSV's columns, made once for its header row.
struct ColumnMapping {
  std::string name;
  std::vector<std::string> header;
  std::optional<domain::Platform> platform;  // whose numbers the lot number column holds; none: the lots' own
  std::optional<std::string> lot_number, title, price, buyer, date;  // header cells

  bool operator==(const ColumnMapping&) const = default;
};

// Header cells compare trimmed, case and runs of blanks ignored.
std::string header_key(std::string_view cell);
bool same_header(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The report a file is, read whole: its rows as the plan takes them.
struct ReadReport {
  std::string kind{kMappedReport};
  std::string name;  // "eBay active listings report", or the mapping's
  domain::ReportSource source;
  std::vector<domain::ReportRow> rows;
};

// Why a file is no report Gavelry can read: unreadable as CSV, or (with
// `header` set) a header row no report and no mapping fits.
struct ReportRefusal {
  std::string message;
  std::optional<std::vector<std::string>> header;
};

// Reads `text` as the report its header row names, or through `mapping`
// when one is given; otherwise through the first of `saved` made for this
// header row.
tl::expected<ReadReport, ReportRefusal> read_report(std::string_view text, const ColumnMapping* mapping,
                                                    const std::vector<ColumnMapping>& saved);

}  // namespace gavelry::api
