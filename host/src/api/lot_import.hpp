#pragma once
// A CSV file of lots read into new lots: the header names the columns (those
// the lots export writes; title, platform and startingPrice required), each
// later record is one lot, checked cell by cell and then by the domain's own
// new-lot checks. Every fault is collected with its row and column, so one
// answer names them all. Pure: no store.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

struct ImportFault {
  std::int64_t row = 0;  // the record's number in the file; the header's is 1 in a file that starts with it
  std::string column;    // as the header names it
  std::string field;     // the lot field at fault (the column, for the lot columns)
  std::string message;   // completes "<field> ..."
  bool operator==(const ImportFault&) const = default;
};

struct ImportRow {
  std::int64_t row = 0;
  domain::NewLot lot;                       // passed check_new_lot
  std::optional<std::string> file_lot_id;  // the file's lotId, which is not kept
};

struct LotImport {
  std::vector<ImportRow> rows;      // every lot, when there is no fault
  std::vector<ImportFault> faults;  // the first kMaxImportFaults of them
  std::size_t fault_count = 0;      // all of them
};

// Past this many faults only the count goes on: a file of a million bad rows
// gets a short answer.
inline constexpr std::size_t kMaxImportFaults = 1000;

// A scheduledAt without an offset is a local time of `zone`.
LotImport read_lot_import(std::string_view csv_text, const domain::LocalTime& zone);

}  // namespace gavelry::api
