#pragma once
// A platform's report read against the lots: for each row, the lot it names
// and what the report says happened to it. Pure: the lots come through a
// LotFinder, and nothing is written here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// What one row of a report says, already read from its cells.
struct ReportRow {
  std::int64_t line = 0;  // the row's record number in the file
  std::optional<std::string> lot_number;
  std::optional<std::string> title;
  std::optional<std::string> fault;  // the row cannot be read: why
  std::optional<std::string> skip;   // the row is no sale and no figure: why
  struct Sale {
    Cents price = 0;
    std::optional<std::string> buyer;
    std::optional<TimeMs> at;
    bool operator==(const Sale&) const = default;
  };
  std::optional<Sale> sale;
  // The listing's bidding as the platform shows it (eBay's listings report).
  struct Bidding {
    std::int64_t count = 0;
    std::optional<Cents> current;  // with at least one bid
    bool operator==(const Bidding&) const = default;
  };
  std::optional<Bidding> bidding;
  std::optional<std::string> listing_id;
  std::optional<TimeMs> started_at;

  bool operator==(const ReportRow&) const = default;
};

// How a report's rows find their lots.
struct ReportSource {
  // The platform the report comes from: its listing holds the lot numbers
  // and the listing id. None: the lot numbers are the lots' own ("AL-...").
  std::optional<Platform> platform;
  // A row without a lot number looks for the one lot with exactly its title.
  bool by_title = false;
  // The platform's name for people, in messages: "eBay".
  std::string platform_name;
};

enum class RowOutcome { Sold, Updated, Unchanged, Unmatched, ImportedBefore, Conflict, Skipped, Fault };
std::string_view to_string(RowOutcome outcome);

struct PlannedRow {
  std::int64_t line = 0;
  RowOutcome outcome = RowOutcome::Unmatched;
  std::optional<std::string> title;  // the row's own, for the rows that match no lot
  std::optional<Lot> before;         // the lot as the row finds it (after the rows above it)
  std::optional<Lot> after;          // Sold and Updated: the lot as the row leaves it
  std::string message;
};

class LotFinder {
 public:
  virtual ~LotFinder() = default;
  virtual Result<std::optional<Lot>> by_listing_number(Platform platform, std::string_view number) = 0;
  virtual Result<std::optional<Lot>> by_lot_number(std::string_view number) = 0;
  // Up to two lots with exactly this title: two mean it names no one lot.
  virtual Result<std::vector<Lot>> by_title(std::string_view title) = 0;
};

// Every row's outcome, in file order. A lot that several rows name is seen by
// each as the rows above it left it. `now` stands in for the times a report
// does not give (a lot that goes live and ends by a sale it records).
Result<std::vector<PlannedRow>> plan_report(const std::vector<ReportRow>& rows, const ReportSource& source,
                                            LotFinder& finder, TimeMs now);

// A short digest of the plan: the file's hash, then each row's outcome and
// the state of the lot it touches, so that a preview and a later run agree
// exactly when neither the file nor any lot it touches has changed.
std::string plan_tag(std::string_view file_hash, const std::vector<PlannedRow>& plan);

// The lots a plan changes, in the order first named: each as the first row
// that touched it found it, and as the last one left it.
std::vector<std::pair<Lot, Lot>> lots_to_write(const std::vector<PlannedRow>& plan);

}  // namespace gavelry::domain
