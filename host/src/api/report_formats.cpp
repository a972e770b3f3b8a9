/*
 * Reads a results report in CSV into rows that come out as sold, not sold, skipped with a reason,
 * or at fault. read_report parses the text, takes the first record as the header and settles which
 * column holds which role: by the mapping handed in, else by a saved one with the same header,
 * else by the first known format that fits. read_rows then gives the later records to read_row
 * with those places. A row's fault stays with that row and reading goes on, while an unreadable
 * file or unknown header refuses the whole report.
 */
#include "api/report_formats.hpp"

#include <algorithm>
#include <charconv>
#include <span>

#include "codecs/csv_reader.hpp"
#include "codecs/money.hpp"
#include "codecs/report_dates.hpp"
#include "domain/text.hpp"
#include "platforms/registry.hpp"

namespace gavelry::api {

using codecs::CsvRecord;
using codecs::CsvTable;
using codecs::parse_report_date;
using codecs::read_cents;
using codecs::read_csv;

namespace {

using domain::ReportRow;

using platforms::ReportColumn;
using platforms::ReportFormat;
using platforms::Role;
using platforms::RowRule;
using platforms::kRoles;

// Which cell holds each role, by position in the header.
using Places = std::array<std::optional<std::size_t>, kRoles>;

// Gives the first match, so of two columns with the same key the later one is never found.
std::optional<std::size_t> place_of(const std::vector<std::string>& header, std::string_view wanted) {
  const std::string key = header_key(wanted);
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header_key(header[i]) == key) return i;
  }
  return std::nullopt;
}

// Tries a column's spellings in turn, separated by '|'. With "Item number|Item ID" and a header
// that has just "Item ID", the first round finds the bar at 11 but no cell; the second takes the
// rest whole and finds it. A required column with no spelling found means the format is not this
// file's; an optional one leaves its place empty.
std::optional<Places> fit(const ReportFormat& report, const std::vector<std::string>& header) {
  Places places;
  for (const ReportColumn& column : report.columns) {
    std::string_view rest = column.spellings;
    std::optional<std::size_t> at;
    while (!at && !rest.empty()) {
      const std::size_t bar = rest.find('|');
      at = place_of(header, rest.substr(0, bar));
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    if (!at && column.required) return std::nullopt;
    places[static_cast<std::size_t>(column.role)] = at;
  }
  return places;
}

// The mapping's cells by role; a cell it names that the header lacks, as a refusal.
tl::expected<Places, ReportRefusal> mapped_places(const ColumnMapping& mapping, const std::vector<std::string>& header) {
  Places places;
  const std::pair<Role, const std::optional<std::string>*> roles[] = {
      {Role::LotNumber, &mapping.lot_number}, {Role::Title, &mapping.title}, {Role::Price, &mapping.price},
      {Role::Buyer, &mapping.buyer},          {Role::Date, &mapping.date}};
  for (const auto& [role, cell] : roles) {
    if (!*cell) continue;
    const auto at = place_of(header, **cell);
    if (!at) {
      return tl::unexpected(ReportRefusal{"The mapping \"" + mapping.name + "\" names the column \"" + **cell +
                                              "\", which this file does not have.",
                                          header});
    }
    places[static_cast<std::size_t>(role)] = at;
  }
  return places;
}

// Reads one record's cells by role. It holds references, so the record and the places must outlive
// it. has tells whether the file has the column at all; text also gives none for a record shorter
// than the header.
class Cells {
 public:
  Cells(const CsvRecord& record, const Places& places) : record_(record), places_(places) {}
  bool has(Role role) const { return places_[static_cast<std::size_t>(role)].has_value(); }
  // Trimmed; none when the column is absent or the cell blank.
  std::optional<std::string> text(Role role) const {
    const auto& at = places_[static_cast<std::size_t>(role)];
    if (!at || *at >= record_.cells.size()) return std::nullopt;
    const std::string_view cell = domain::trim(record_.cells[*at]);
    if (cell.empty()) return std::nullopt;
    return std::string(cell);
  }

 private:
  const CsvRecord& record_;
  const Places& places_;
};

// Commas only between groups of three digits before the point: "12,50" is a
// decimal comma, and reading it as $1,250 would record a price a hundred times over.
bool thousands_grouped(std::string_view number) {
  const std::size_t point = std::min(number.find('.'), number.size());
  if (number.find(',', point) != std::string_view::npos) return false;
  const std::size_t first = number.find(',');
  if (first == std::string_view::npos) return true;
  if (first == 0 || first > 3) return false;
  // Steps from comma to comma. In "1,234,567" the commas at 1 and 5 are each four before the next
  // comma or the end at 9, so it passes; in "12,50" the comma at 2 would need 6, past the end at
  // 5.
  for (std::size_t comma = first; comma < point; comma += 4) {
    if (number[comma] != ',' || comma + 4 > point || (comma + 4 < point && number[comma + 4] != ',')) return false;
  }
  return true;
}

// "$1,234.50", "US $12.00", "12.5 USD" as cents.
Result<domain::Cents> report_money(std::string_view cell) {
  std::string_view text = domain::trim(cell);
  // Each prefix is tried on what the one before left, so "USD $5" loses both and becomes "5".
  for (const std::string_view prefix : {"US $", "USD", "$"}) {
    if (text.starts_with(prefix)) text = domain::trim(text.substr(prefix.size()));
  }
  if (text.ends_with("USD")) text = domain::trim(text.substr(0, text.size() - 3));
  // The commas must be judged before they are dropped: afterwards "12,50" would be 1250.
  if (!thousands_grouped(text)) return fail(ErrorKind::InvalidArgument, "is not an amount of dollars");
  std::string digits;
  for (const char c : text) {
    if (c != ',') digits += c;
  }
  auto cents = read_cents(digits);
  if (!cents) return fail(ErrorKind::InvalidArgument, "is not an amount of dollars");
  return cents;
}

// The whole trimmed cell has to be a number: "3 sold" stops before its end, a blank or overflowing
// one sets the error, and "-1" parses but is refused.
Result<std::int64_t> report_count(std::string_view cell) {
  std::int64_t value = 0;
  const std::string_view text = domain::trim(cell);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    return fail(ErrorKind::InvalidArgument, "is not a count");
  }
  return value;
}

// A spreadsheet that opened the report wrote a long item number as "2.25E+11":
// its digits are lost, so no listing can be known by it.
bool mangled_by_a_spreadsheet(std::string_view id) {
  // Needs an e and nothing but number characters: "2.25E+11" is caught, while "LOTE5" has other
  // letters and passes.
  const std::size_t e = id.find_first_of("eE");
  return e != std::string_view::npos && id.find_first_not_of("0123456789.,+eE") == std::string_view::npos;
}

std::string cell_fault(std::string_view column, std::string_view value, std::string_view why) {
  return std::string(column) + " \"" + std::string(value) + "\" " + std::string(why);
}

// One data row of a report as the plan takes it.
ReportRow read_row(RowRule rule, const std::vector<std::string>& header, const Places& places,
                   const CsvRecord& record) {
  const Cells cells(record, places);
  ReportRow row;
  row.line = record.row;
  row.lot_number = cells.text(Role::LotNumber);
  row.title = cells.text(Role::Title);
  row.listing_id = cells.text(Role::ListingId);
  // The two lambdas have preconditions: column_name needs a role whose column was found, and fault
  // one whose cell has text in this row.
  const auto column_name = [&](Role role) { return header[*places[static_cast<std::size_t>(role)]]; };
  const auto fault = [&](Role role, std::string_view why) {
    row.fault = cell_fault(column_name(role), *cells.text(role), why);
    return row;
  };

  const auto price_text = cells.text(Role::Price);
  // eBay ends a report with lines of one cell ("3 record(s) downloaded").
  const bool summary = record.cells.size() == 1 && header.size() > 1;
  if (summary || (!row.lot_number && !row.title && !price_text && !row.listing_id)) {
    row.skip = "The row holds no lot: a summary or blank line";
    return row;
  }
  if (rule == RowRule::ItemRowsOnly && !row.listing_id) {
    row.skip = "An order's own row: its items follow on rows of their own";
    return row;
  }
  // Tested before the price, so a cancelled order with an empty or odd price is skipped and not a
  // fault. The words are stems: "cancel" covers "Canceled" and "Cancelled".
  if (const auto status = cells.text(Role::Status)) {
    const std::string lowered = domain::ascii_lower(*status);
    for (const std::string_view word : {"cancel", "fail", "refund"}) {
      if (lowered.find(word) != std::string::npos) {
        row.skip = "The order is " + lowered + ": no sale";
        return row;
      }
    }
  }
  if (row.listing_id && mangled_by_a_spreadsheet(*row.listing_id)) {
    return fault(Role::ListingId, "was turned into a number by a spreadsheet and has lost its digits: take the "
                                  "report from the platform again and import it without opening it");
  }
  if (!price_text) {
    row.fault = std::string(places[static_cast<std::size_t>(Role::Price)] ? column_name(Role::Price) : "The price") +
                " is empty";
    return row;
  }
  auto price = report_money(*price_text);
  if (!price) return fault(Role::Price, price.error().message);

  // A date that cannot be read is a fault even on an unsold row, though the date is kept only with
  // a sale.
  std::optional<domain::TimeMs> date;
  if (const auto text = cells.text(Role::Date)) {
    auto parsed = parse_report_date(*text);
    if (!parsed) return fault(Role::Date, parsed.error().message);
    date = *parsed;
  }
  if (const auto text = cells.text(Role::StartDate)) {
    auto parsed = parse_report_date(*text);
    if (!parsed) return fault(Role::StartDate, parsed.error().message);
    row.started_at = *parsed;
  }

  // Under the other rules a row that gets this far counts as sold. SoldQuantity goes by the count
  // instead, and a missing or blank quantity is 0, thus unsold.
  bool sold = true;
  if (rule == RowRule::SoldQuantity) {
    std::int64_t sold_quantity = 0;
    if (const auto text = cells.text(Role::SoldQuantity)) {
      auto count = report_count(*text);
      if (!count) return fault(Role::SoldQuantity, count.error().message);
      sold_quantity = *count;
    }
    sold = sold_quantity >= 1;
    // A file without a bids column leaves bidding unset, which differs from a blank cell, read as
    // 0 bids. The price goes along only when there were bids.
    if (cells.has(Role::Bids)) {
      std::int64_t bids = 0;
      if (const auto text = cells.text(Role::Bids)) {
        auto count = report_count(*text);
        if (!count) return fault(Role::Bids, count.error().message);
        bids = *count;
      }
      row.bidding = ReportRow::Bidding{bids, bids > 0 ? std::optional<domain::Cents>(*price) : std::nullopt};
    }
  }
  if (sold) {
    // Bidding may have been filled in just above and is cleared, so a skipped giveaway reports no
    // bids.
    if (*price <= 0) {
      row.skip = "Sold for $0.00: a giveaway is no sale";
      row.bidding.reset();
      return row;
    }
    row.sale = ReportRow::Sale{*price, cells.text(Role::Buyer), date};
  }
  return row;
}

// Record 0 is the header, so the table must not be empty: front() needs a record and size() - 1
// would wrap. read_report rules that out first.
ReadReport read_rows(std::string kind, RowRule rule, std::string name, domain::ReportSource source,
                     const CsvTable& table, const Places& places) {
  ReadReport report{std::move(kind), std::move(name), source, {}};
  const std::vector<std::string>& header = table.records.front().cells;
  report.rows.reserve(table.records.size() - 1);
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    report.rows.push_back(read_row(rule, header, places, table.records[i]));
  }
  return report;
}

}  // namespace

// Trims, folds each run of spaces and tabs into one space and lowers ASCII letters; other bytes
// stay as they are. `blank` puts the space off until another character comes, so " Sale   PRICE"
// gives "sale price".
std::string header_key(std::string_view cell) {
  std::string key;
  bool blank = false;
  for (const char c : domain::trim(cell)) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !key.empty()) key += ' ';
    blank = false;
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return key;
}

// Order counts as well as content: the same cells moved round are another header.
bool same_header(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return header_key(x) == header_key(y); });
}

tl::expected<ReadReport, ReportRefusal> read_report(std::string_view text, const ColumnMapping* mapping,
                                                    const std::vector<ColumnMapping>& saved) {
  const CsvTable table = read_csv(text);
  // The row is shown as it is, while the cell counts from 0 and is shown from 1.
  if (table.fault) {
    return tl::unexpected(ReportRefusal{"The file is not CSV Gavelry can read: record " +
                                            std::to_string(table.fault->row) + ", cell " +
                                            std::to_string(table.fault->cell + 1) + ": " + table.fault->message,
                                        std::nullopt});
  }
  if (table.records.empty()) return tl::unexpected(ReportRefusal{"The file is empty: it has no header row.", std::nullopt});
  const std::vector<std::string>& header = table.records.front().cells;

  const auto through = [&](const ColumnMapping& chosen) -> tl::expected<ReadReport, ReportRefusal> {
    auto places = mapped_places(chosen, header);
    if (!places) return tl::unexpected(std::move(places.error()));
    const domain::ReportSource source{chosen.platform, chosen.title.has_value(),
                                      chosen.platform ? platforms::display_name(*chosen.platform) : ""};
    return read_rows(std::string(kMappedReport), RowRule::Plain, chosen.name, source, table, *places);
  };
  // A mapping handed in is used whatever header it was saved with: the file just has to have the
  // columns it names.
  if (mapping != nullptr) return through(*mapping);
  // Saved mappings come before the known formats, so one can take over a header the program knows.
  // The first match is final, even if it ends in a refusal.
  for (const ColumnMapping& candidate : saved) {
    if (same_header(candidate.header, header)) return through(candidate);
  }
  // The first format that fits wins, so the order of report_formats matters where one header would
  // suit two.
  for (const ReportFormat* known : platforms::report_formats()) {
    if (const auto places = fit(*known, header)) {
      return read_rows(std::string(known->kind), known->rule, std::string(known->name),
                       {known->platform, known->by_title, platforms::display_name(known->platform)}, table, *places);
    }
  }
  return tl::unexpected(ReportRefusal{"Gavelry does not know this report's columns: map them once, and files with "
                                      "the same header row are read by that mapping from then on.",
                                      header});
}

}  // namespace gavelry::api
