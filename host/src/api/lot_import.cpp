/*
 * Reads CSV text into new lots, all or nothing: a single fault anywhere leaves the result without
 * rows. The first record becomes a Header that maps positions to lot fields, and a fresh RowReader
 * then converts each later record and passes it to the domain's checks. Faults from the header,
 * the rows and the CSV syntax go through one FaultList into the LotImport being built. Reading
 * continues after a fault, so one pass reports as many problems as it can.
 */
#include "api/lot_import.hpp"

#include <algorithm>
#include <array>

#include "api/csv_reader.hpp"
#include "api/date_time.hpp"
#include "api/decimal.hpp"
#include "api/field_values.hpp"
#include "codecs/formula_guard.hpp"
#include "api/money.hpp"
#include "domain/rules.hpp"

namespace gavelry::api {

using codecs::unguard_formula;
namespace {

// The columns of the lots export. The ones read make a new lot; lotId is
// reported back; the rest are accepted and ignored, since every row becomes
// a new lot.
enum class Column {
  Title,
  Platform,
  StartingPrice,
  Description,
  ItemCount,
  ReservePrice,
  ScheduledAt,
  LotId,
  Ignored,
};

struct KnownColumn {
  std::string_view name;
  Column column;
};

// Names are matched exactly, case included. Each column that is read has one entry here, which
// lets name_of turn it back into its field name; Ignored has several, and name_of would give the
// first, "id".
constexpr std::array<KnownColumn, 16> kColumns = {{
    {"title", Column::Title},
    {"platform", Column::Platform},
    {"startingPrice", Column::StartingPrice},
    {"description", Column::Description},
    {"itemCount", Column::ItemCount},
    {"reservePrice", Column::ReservePrice},
    {"scheduledAt", Column::ScheduledAt},
    {"lotId", Column::LotId},
    {"id", Column::Ignored},
    {"status", Column::Ignored},
    {"currentBid", Column::Ignored},
    {"bidCount", Column::Ignored},
    {"createdAt", Column::Ignored},
    {"updatedAt", Column::Ignored},
    {"winningBid", Column::Ignored},
    {"winnerName", Column::Ignored},
}};

constexpr std::array<Column, 3> kRequired = {Column::Title, Column::Platform, Column::StartingPrice};

std::string_view name_of(Column column) {
  for (const auto& known : kColumns) {
    if (known.column == column) return known.name;
  }
  return {};
}

// Strips spaces and tabs, no other whitespace. The result is a view into the argument, so it lives
// no longer than that text.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Writes straight into the LotImport it was given, which must outlive it. The count goes on rising
// after kMaxImportFaults messages are stored, so the total stays true when the list is cut short.
class FaultList {
 public:
  explicit FaultList(LotImport& out) : out_(out) {}
  void add(std::int64_t row, std::string column, std::string field, std::string message) {
    ++out_.fault_count;
    if (out_.faults.size() < kMaxImportFaults) {
      out_.faults.push_back({row, std::move(column), std::move(field), std::move(message)});
    }
  }
  void add(std::int64_t row, std::string_view column, std::string message) {
    add(row, std::string(column), std::string(column), std::move(message));
  }

 private:
  LotImport& out_;
};

// The header's columns by position; faults for names that are unknown,
// repeated or missing.
struct Header {
  // Runs parallel to columns, one entry per header cell. Unusable names are kept as well, so
  // positions still match the cells of the records.
  std::vector<std::string> names;
  std::vector<std::optional<Column>> columns;  // nullopt for an unusable one
  // Unknown or repeated names do not clear this; they are counted as faults, which is enough to
  // empty the result.
  bool usable = true;                          // has every required column
};

Header read_header(const CsvRecord& record, FaultList& faults) {
  Header header;
  std::vector<Column> seen;
  for (std::size_t i = 0; i < record.cells.size(); ++i) {
    // The formula guard comes off first, so that the trimming and the lookup see the plain name.
    const std::string name(trimmed(unguard_formula(record.cells[i])));
    header.names.push_back(name);
    const auto known = std::find_if(kColumns.begin(), kColumns.end(), [&](const auto& k) { return k.name == name; });
    if (name.empty()) {
      faults.add(record.row, "", "column " + std::to_string(i + 1) + " has no name");
      header.columns.emplace_back();
    } else if (known == kColumns.end()) {
      faults.add(record.row, name, "is not a column of a lot");
      // Searches the names before this one, as the last entry is the name just added. With
      // "title,title" the first column is used and the second gets the fault. Ignored columns may
      // not repeat either.
      header.columns.emplace_back();
    } else if (std::find(header.names.begin(), header.names.end() - 1, name) != header.names.end() - 1) {
      faults.add(record.row, name, "is a column named more than once");
      header.columns.emplace_back();
    } else {
      seen.push_back(known->column);
      header.columns.push_back(known->column);
    }
  }
  for (const Column required : kRequired) {
    if (std::find(seen.begin(), seen.end(), required) != seen.end()) continue;
    faults.add(record.row, name_of(required), "is a required column, missing from the header");
    header.usable = false;
  }
  return header;
}

// One record's cells read into a new lot. Its faults, in the order of the
// columns: cells that do not convert, then what the domain's checks find in
// the cells that did.
class RowReader {
 public:
  RowReader(const Header& header, const CsvRecord& record) : header_(header), record_(record) {}

  // Call once per reader: the messages are moved out of faults_ on the way to the shared list.
  // Returns a row when the record has no fault, the domain accepts the lot and the header is
  // usable.
  std::optional<ImportRow> read(FaultList& faults) {
    ImportRow out;
    out.row = record_.row;
    // Extra empty cells, as trailing commas make, are accepted. One fault is enough for the rest:
    // under a three-column header, a record whose fourth cell is empty and whose fifth is "x"
    // reports cell 5 and stops looking.
    for (std::size_t i = header_.columns.size(); i < record_.cells.size(); ++i) {
      if (!record_.cells[i].empty()) {
        fault(i, "", "cell " + std::to_string(i + 1) + " lies beyond the last column of the header");
        break;
      }
    }
    for (std::size_t i = 0; i < header_.columns.size(); ++i) {
      if (header_.columns[i]) read_cell(*header_.columns[i], i, out);
    }
    // Runs even when a cell failed to convert, so problems in the other cells show up in the same
    // pass. A field that failed still has its default or no value here, and the filter below drops
    // complaints about it.
    auto checked = domain::check_new_lot(std::move(out.lot));
    if (!checked) {
      // Only for cells that are there and read well: a missing column is
      // the header's fault, a bad cell has said what is wrong with it.
      for (auto& error : checked.error().fields) {
        const auto i = column_of(error.field);
        // Adding a fault marks the cell as faulted, so when the domain has several complaints
        // about one field, the first is kept.
        if (i && !faulted(*i)) fault(*i, error.field, std::move(error.message));
      }
    }
    // Conversion faults were added before the domain's, so the list is not yet in column order. A
    // cell beyond the header was added first and moves to the end.
    std::stable_sort(faults_.begin(), faults_.end(), [](const auto& a, const auto& b) { return a.cell < b.cell; });
    for (auto& f : faults_) {
      // A cell beyond the header has no name to report, so its column stays empty.
      faults.add(record_.row, f.cell < header_.names.size() ? header_.names[f.cell] : "", std::move(f.field),
                 std::move(f.message));
    }
    // The entries of faults_ are still there after their strings were moved out, so the test
    // holds. The header is tested separately because errors about a missing column were dropped
    // above and may have left no fault in this row.
    if (!faults_.empty() || !checked || !header_.usable) return std::nullopt;
    out.lot = std::move(*checked);
    return out;
  }

 private:
  struct CellFault {
    std::size_t cell;
    std::string field;
    std::string message;
  };

  // A record shorter than the header reads as if its missing cells were empty, so a missing
  // platform cell gets "is required".
  std::string_view cell(std::size_t i) const {
    return i < record_.cells.size() ? unguard_formula(record_.cells[i]) : std::string_view{};
  }

  // The position of the column that holds a lot field.
  std::optional<std::size_t> column_of(std::string_view field) const {
    for (std::size_t i = 0; i < header_.columns.size(); ++i) {
      if (header_.columns[i] && name_of(*header_.columns[i]) == field) return i;
    }
    return std::nullopt;
  }

  bool faulted(std::size_t i) const {
    return std::any_of(faults_.begin(), faults_.end(), [i](const CellFault& f) { return f.cell == i; });
  }

  void fault(std::size_t i, std::string field, std::string message) {
    faults_.push_back({i, std::move(field), std::move(message)});
  }
  // Takes the field name from the header, so cell i must have a usable column. The fault for a
  // cell beyond the header uses the other overload for that reason.
  void fault(std::size_t i, std::string message) {
    fault(i, std::string(name_of(*header_.columns[i])), std::move(message));
  }

  template <class T>
  std::optional<T> converted(std::size_t i, Result<T> value) {
    if (value) return std::move(*value);
    fault(i, std::move(value.error().message));
    return std::nullopt;
  }

  void read_cell(Column column, std::size_t i, ImportRow& out) {
    const std::string_view text = cell(i);
    const std::string_view value = trimmed(text);
    const bool empty = value.empty();
    switch (column) {
      // Title and description take the untrimmed text, so their outer spaces reach the domain's
      // checks. A description of spaces alone is therefore kept, while the other fields count such
      // a cell as empty.
      case Column::Title: out.lot.title = std::string(text); return;
      case Column::Description:
        if (!text.empty()) out.lot.description = std::string(text);
        return;
      case Column::Platform:
        if (empty) return fault(i, "is required");
        if (const auto platform = domain::parse_platform(value)) out.lot.platform = *platform;
        else fault(i, field::one_of_platforms());
        return;
      case Column::StartingPrice:
        if (empty) return fault(i, "is required");
        if (auto cents = converted(i, field::number(value, domain::kStartingPrice))) out.lot.starting_price = *cents;
        return;
      case Column::ReservePrice:
        if (!empty) out.lot.reserve_price = converted(i, field::number(value, domain::kReservePrice));
        return;
      case Column::ItemCount:
        // An empty cell keeps the new lot's default count.
        if (empty) return;
        if (auto count = converted(i, field::number(value, domain::kItemCount))) {
          out.lot.item_count = *count;
        }
        return;
      case Column::ScheduledAt:
        if (!empty) out.lot.scheduled_at = converted(i, parse_date_time(value));
        return;
      case Column::LotId:
        if (!empty) out.file_lot_id = std::string(value);
        return;
      case Column::Ignored: return;
    }
  }

  const Header& header_;
  const CsvRecord& record_;
  std::vector<CellFault> faults_;
};

}  // namespace

LotImport read_lot_import(std::string_view csv_text) {
  LotImport out;
  FaultList faults(out);
  CsvTable table = read_csv(csv_text);
  // A file without any record has no header to read, so each required column is reported against
  // row 1. When the CSV reader has a fault of its own, that fault is reported further down
  // instead.
  if (table.records.empty() && !table.fault) {
    for (const Column required : kRequired) {
      faults.add(1, name_of(required), "is a required column; the file has no header");
    }
    return out;
  }

  std::optional<Header> header;
  for (const CsvRecord& record : table.records) {
    if (!header) {
      header = read_header(record, faults);
      continue;
    }
    // Rows are read even under a faulty header, so their faults appear together with the header's.
    if (auto row = RowReader(*header, record).read(faults)) out.rows.push_back(std::move(*row));
  }
  // Records read before the syntax fault have been checked by now, so this fault comes last in the
  // list.
  if (table.fault) {
    const CsvFault& fault = *table.fault;
    // A fault in the header leaves no header to name its column.
    const std::string column = header && fault.cell < header->names.size() ? header->names[fault.cell] : "";
    faults.add(fault.row, column, column, "the file " + fault.message);
  }
  // One bad price among 200 rows returns no rows and one fault, so a caller cannot import part of
  // a file.
  if (out.fault_count > 0) out.rows.clear();
  return out;
}

}  // namespace gavelry::api
