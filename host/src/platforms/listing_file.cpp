/*
 * Checks lots against a marketplace's rules and turns them into its CSV file, with the names and
 * links of their photos. What differs between marketplaces comes from the Marketplace passed in:
 * its limits, its extra checks and its column layout. check() gathers faults from the settings,
 * each lot and repeated lot numbers; warnings() looks for cells that would trouble a spreadsheet;
 * file() writes the rows without checking them, so faults have to be dealt with first. No state is
 * kept between calls.
 */
#include "platforms/listing_file.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "codecs/csv_writer.hpp"
#include "domain/field_limits.hpp"
#include "domain/text.hpp"
#include "platforms/listing_rules.hpp"

namespace gavelry::platforms {
namespace {

// Plain ASCII ranges, whatever the locale. The bytes of an accented letter are not matched, so
// percent_encoded() escapes them.
bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The lot number names the photo files ("{lot number}-{n}.jpg") and stands in
// a cell, so it must be a file name on every system and must not read as a
// formula; then each platform's own alphabet.
std::optional<std::string> lot_number_fault(const Marketplace& platform, std::string_view number) {
  // The order matters: the empty test comes first because front() below needs a character, and the
  // platform's own rule comes last, so it sees only numbers that are fit to be file names.
  if (number.empty()) return std::string(domain::kBlankMessage);
  if (domain::trim(number) != number) return "must not start or end with a blank";
  if (!domain::utf8_length(number)) return std::string(domain::kUtf8Message);
  const bool unfit = std::any_of(number.begin(), number.end(), [](char c) {
    return is_control(c) || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
  });
  if (unfit) return "must not hold / \\ : * ? \" < > | or control characters, which file names cannot carry";
  if (runs_as_formula(number) || number.front() == '\'') {
    return "must not start with = + - @ or ', which a spreadsheet reads as a formula";
  }
  return platform.lot_number_fault(number);
}

void check_settings(const Marketplace& platform, const domain::Settings& settings, Faults& faults) {
  if (platform.limits().needs_photos) {
    const auto& base = settings.photo_base_url;
    if (blank(base)) {
      faults.setting("photoBaseUrl", "is required for " + std::string(platform.name()) +
                                         ": the https:// address the photo files are uploaded to");
    } else if (!base->starts_with("https://") || base->size() == 8 ||
               std::any_of(base->begin(), base->end(),
                           [](char c) { return is_control(c) || c == ' ' || c == '?' || c == '#'; })) {
      faults.setting("photoBaseUrl", "must be an https:// address without spaces, ? or #");
    }
  }
  platform.check_settings(settings, faults);
}

// Zero passes all of these tests; whether a price may be 0 is left to the platform's check.
void check_money(const Marketplace& platform, std::size_t i, const ListingRow& row, Faults& faults) {
  if (row.starting_price < 0) faults.lot(i, "startingPrice", "must not be negative");
  if (row.reserve_price && *row.reserve_price < 0) faults.lot(i, "reservePrice", "must not be negative");
  if (row.buy_now_price && *row.buy_now_price < 0) faults.lot(i, "buyNowPrice", "must not be negative");
  // A file without a reserve column would drop the reserve without a word,
  // and the lot could sell below it.
  if (row.reserve_price && *row.reserve_price > 0 && !platform.limits().carries_reserve) {
    const std::string name(platform.name());
    faults.lot(i, "reservePrice", "has no column in the " + name + " file: clear it, keep it off " + name +
                                      " and set it there yourself, or leave the lot out");
  }
}

void check_lot(const Marketplace& platform, std::size_t i, const ListingRow& row, const domain::Settings& settings,
               Faults& faults) {
  const std::string name(platform.name());
  const ListingLimits limits = platform.limits();
  if (domain::trim(row.title).empty()) {
    faults.lot(i, "title", std::string(domain::kBlankMessage));
  } else {
    faults.lot_if(i, "title", text_fault(row.title, false, limits.max_title, name));
  }
  if (row.description) {
    faults.lot_if(i, "description", text_fault(*row.description, true, limits.max_description, name));
  }
  faults.lot_if(i, "lotNumber", lot_number_fault(platform, row.lot_number));
  if (row.quantity < 1) faults.lot(i, "quantity", "must be at least 1");
  check_money(platform, i, row, faults);
  // Free text that lands in a cell as it is, on every platform.
  if (row.category) faults.lot_if(i, "category", text_fault(*row.category, false, 0, name));
  if (row.condition) faults.lot_if(i, "condition", text_fault(*row.condition, false, 0, name));
  if (row.shipping_profile) faults.lot_if(i, "shippingProfile", text_fault(*row.shipping_profile, false, 0, name));
  // Called whatever the shared checks found, so a platform's check can meet a negative price or a
  // quantity below 1.
  platform.check_lot(i, row, settings, faults);
  // Photos past what the file carries are left out of it, not refused.
  if (limits.needs_photos && row.photo_count < 1) faults.lot(i, "photos", "must hold at least one photo for " + name);
}

// Two lots under one number would share a row key and photo files. Windows
// and macOS ignore case in file names by default, so 12a and 12A are one
// number here.
void check_repeats(const std::vector<ListingRow>& rows, Faults& faults) {
  std::map<std::string, std::vector<std::size_t>> by_number;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Empty numbers are left out: each already has its own fault, and grouping them would call
    // them repeats of one another.
    if (!rows[i].lot_number.empty()) by_number[domain::ascii_lower(rows[i].lot_number)].push_back(i);
  }
  for (const auto& [number, indexes] : by_number) {
    if (indexes.size() < 2) continue;
    // Every lot of the group gets a fault naming the others, so whichever one the user opens shows
    // the clash. With three lots under one number, each message lists two ids.
    for (const std::size_t i : indexes) {
      std::string others;
      for (const std::size_t j : indexes) {
        if (j != i) others += (others.empty() ? "" : ", ") + rows[j].lot_id;
      }
      faults.lot(i, "lotNumber", "must be unique in the file; " + others + " has it too");
    }
  }
}

// Settings first, then lot by lot, each lot's in the order found.
std::vector<Fault> settings_first(std::vector<Fault> list) {
  // The sort key is 0 for a setting and the index plus 1 for a lot, which puts settings ahead of
  // lot 0. The sort must be stable: it keeps each lot's faults in the order found, and moves the
  // repeated-number faults, added last, to the end of their own lot's.
  std::stable_sort(list.begin(), list.end(), [](const Fault& a, const Fault& b) {
    return a.lot.value_or(0) + (a.lot ? 1 : 0) < b.lot.value_or(0) + (b.lot ? 1 : 0);
  });
  return list;
}

std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // char may be signed, and a negative value would index outside the digit table. As an
      // unsigned byte it splits into two hex digits: a space is 0x20 and becomes %20, and a
      // two-byte UTF-8 letter becomes two such groups.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

// Suggests a number without testing it. Digits numbering turns "L-0042" into "0042", leading zeros
// kept, and gives an empty string for an id without digits, which check() would refuse.
std::string propose_lot_number(const Marketplace& platform, std::string_view lot_id, std::int64_t next_in_catalog) {
  switch (platform.numbering()) {
    case Numbering::LotId: return std::string(lot_id);
    case Numbering::Catalog: return std::to_string(next_in_catalog);
    case Numbering::Digits: break;
  }
  std::string digits;
  std::copy_if(lot_id.begin(), lot_id.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
  return digits;
}

std::vector<Fault> check(const Marketplace& platform, const std::vector<ListingRow>& rows,
                         const domain::Settings& settings) {
  Faults faults;
  check_settings(platform, settings, faults);
  for (std::size_t i = 0; i < rows.size(); ++i) check_lot(platform, i, rows[i], settings, faults);
  check_repeats(rows, faults);
  return settings_first(faults.take());
}

std::vector<Fault> warnings(const Marketplace& platform, const std::vector<ListingRow>& rows,
                            const domain::Settings& settings) {
  Faults warnings;
  const ListingLimits limits = platform.limits();
  const bool photos = std::any_of(rows.begin(), rows.end(), [](const ListingRow& row) { return row.photo_count > 0; });
  // Needed only where links are optional: a platform that requires photos gets a fault for the
  // missing address from check_settings(). With no photos in the lots there is nothing to link, so
  // nothing is said.
  if (limits.links_photos && !limits.needs_photos && photos && blank(settings.photo_base_url)) {
    warnings.setting("photoBaseUrl", "is not set, so the file's image columns stay empty: set the https:// address "
                                     "the photo files go to in Settings, or add the photos on " +
                                         std::string(platform.name()));
  }
  const FileLayout layout = platform.layout(rows, settings);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const Column& column : layout.columns) {
      // A column without a field name has no input of the lot to point the user to, so its cells
      // are not examined.
      if (column.field.empty()) continue;
      const std::string cell = column.cell(rows[i]);
      if (!runs_as_formula(cell)) continue;
      // A tab or line break would be invisible in the message and is named in words; other
      // characters are quoted. front() is safe because an empty cell does not run as a formula.
      const std::string start = cell.front() == '\t' ? "a tab" : cell.front() == '\r' ? "a line break"
                                                                                       : "\"" + cell.substr(0, 1) + "\"";
      warnings.lot(i, column.field,
                   "starts with " + start + ", which a spreadsheet runs as a formula: " + std::string(platform.name()) +
                       " shows it as written, so upload the file without opening it in a spreadsheet, or change "
                       "the text's first character");
    }
    platform.warn(i, rows[i], warnings);
  }
  return settings_first(warnings.take());
}

// The header and every row walk the same column list, so they have the same number of cells in the
// same order. The preamble, when there is one, is a row of its own above the header.
std::string file(const Marketplace& platform, const std::vector<ListingRow>& rows, const domain::Settings& settings) {
  const FileLayout layout = platform.layout(rows, settings);
  codecs::CsvWriter out;
  if (!layout.preamble.empty()) {
    for (const std::string& cell : layout.preamble) out.plain(cell);
    out.end_row();
  }
  for (const Column& column : layout.columns) out.plain(column.header);
  out.end_row();
  for (const ListingRow& row : rows) {
    for (const Column& column : layout.columns) out.plain(column.cell(row));
    out.end_row();
  }
  return out.take();
}

std::vector<std::string> photo_names(const Marketplace& platform, const ListingRow& row) {
  const std::size_t limit = platform.limits().max_photos;
  // A negative count is treated as 0 before the conversion to an unsigned type, where it would
  // become huge. A limit of 0 means no cap. Names count from 1: 30 photos of lot 12 under a limit
  // of 24 give 12-1.jpg to 12-24.jpg.
  std::size_t count = row.photo_count > 0 ? static_cast<std::size_t>(row.photo_count) : 0;
  if (limit != 0) count = std::min(count, limit);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t n = 1; n <= count; ++n) names.push_back(row.lot_number + "-" + std::to_string(n) + ".jpg");
  return names;
}

std::vector<std::string> photo_urls(const Marketplace& platform, const ListingRow& row,
                                    const domain::Settings& settings) {
  // No address means no links, not a fault; check() refuses that case for platforms that need
  // photos.
  if (blank(settings.photo_base_url)) return {};
  std::string base = *settings.photo_base_url;
  if (!base.ends_with('/')) base += '/';
  std::vector<std::string> urls;
  // Only the file name is escaped, as the address is already a URL. Lot number "12 a" gives
  // 12%20a-1.jpg, while the file itself keeps the space.
  for (const std::string& name : photo_names(platform, row)) urls.push_back(base + percent_encoded(name));
  return urls;
}

}  // namespace gavelry::platforms
