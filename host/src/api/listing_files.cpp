/*
 * Checks lots against the rules of one selling platform and writes them as that platform's CSV
 * upload file, along with the photo names and addresses that go with it. A Format from format_of
 * supplies the columns, limits and photo rules, while the switches on Target hold rules that do
 * not fit such a table. The caller should run check first and write the file only when it returns
 * no faults, because file and photo_names use the lots as they are. Lot numbers tie the parts
 * together: they stand in the rows and begin every photo name.
 */
#include "api/listing_files.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "api/listing_formats.hpp"
#include "codecs/csv_writer.hpp"
#include "codecs/formula_guard.hpp"
#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::api::listing {

using codecs::CsvWriter;
using codecs::guard_formula;

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and count as control
// characters, refusing all accented text.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters and digits count, whatever the locale, so the bytes of an accented letter are
// neither.
bool is_alnum(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Absent text and text of blanks count alike. Where this returns false the value is present, and
// callers rely on that to dereference it.
bool blank(const std::optional<std::string>& text) { return !text || domain::trim(*text).empty(); }
// Empty text is refused, and so is a number with blanks around it, since nothing is trimmed here.
bool all_digits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_digit); }

std::string at_most(std::size_t limit, const Format& format) {
  return "must be at most " + std::to_string(limit) + " characters long for " + std::string(format.name);
}

// What refuses a text cell, if anything: broken UTF-8, control characters
// (a multi-line text keeps tabs and line breaks) or more than `max` code points.
std::optional<std::string> text_fault(std::string_view text, bool multi_line, std::size_t max,
                                      const Format& format) {
  // The length is counted in code points and is absent for broken UTF-8, so this test must come
  // before the length is used below.
  const auto length = domain::utf8_length(text);
  if (!length) return std::string(domain::kUtf8Message);
  const bool control = std::any_of(text.begin(), text.end(), [&](char c) {
    return is_control(c) && !(multi_line && (c == '\t' || c == '\n' || c == '\r'));
  });
  if (control) return std::string(domain::kControlMessage);
  // A max of 0 means the platform sets no limit.
  if (max != 0 && *length > max) return at_most(max, format);
  return std::nullopt;
}

// The lot number names the photo files ("{lot number}-{n}.jpg") and stands in
// a cell, so it must be a file name on every system and survive the formula
// guard unchanged; then each platform's own alphabet.
std::optional<std::string> lot_number_fault(Target target, std::string_view number) {
  // Returns the first fault only, and the order matters: the empty test makes front() valid, and
  // the UTF-8 test makes the length read in the eBay case present.
  if (number.empty()) return std::string(domain::kBlankMessage);
  if (domain::trim(number) != number) return "must not start or end with a blank";
  if (!domain::utf8_length(number)) return std::string(domain::kUtf8Message);
  // A lot number such as 12/A would turn into a folder and a file once it begins a photo name.
  const bool unfit = std::any_of(number.begin(), number.end(), [](char c) {
    return is_control(c) || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
  });
  if (unfit) return "must not hold / \\ : * ? \" < > | or control characters, which file names cannot carry";
  // The guard is asked whether it would alter the number: a mark added in the cell would no longer
  // match the photo names, which use the bare number. The apostrophe has its own test, so refusing
  // it does not depend on the guard.
  if (guard_formula(number) != number || number.front() == '\'') {
    return "must not start with = + - @ or ', which a spreadsheet reads as a formula";
  }
  switch (target) {
    case Target::Proxibid:
      if (!std::all_of(number.begin(), number.end(), is_alnum)) {
        return "must hold only letters and digits (like 12A) for Proxibid";
      }
      break;
    case Target::Hibid:
      // HiBid matches images to lots by names like 1-1.jpg, 1_1.jpg, 1.1.jpg,
      // 1(1).jpg and "1 1.jpg": each of those marks ends the lot number.
      if (number.find_first_of("-_.() ") != std::string_view::npos) {
        return "must not hold - _ . ( ) or spaces for HiBid, which splits image names on them";
      }
      break;
    case Target::Ebay:
      if (*domain::utf8_length(number) > kEbayMaxCustomLabel) {
        return "must be at most " + std::to_string(kEbayMaxCustomLabel) + " characters long for eBay's custom label";
      }
      break;
    case Target::Whatnot: break;
  }
  return std::nullopt;
}

// Amounts are in cents: 100 and 2500 pass, while 0, 99 and 2550 do not.
bool whole_positive_dollars(domain::Cents cents) { return cents >= 100 && cents % 100 == 0; }

// Gathers faults so that one run reports them all instead of stopping at the first. A fault of the
// settings carries no lot; a fault of a lot carries its position in the list given to check, which
// the final sort relies on.
class Faults {
 public:
  void setting(std::string_view field, std::string message) {
    list_.push_back({std::nullopt, std::string(field), std::move(message)});
  }
  void lot(std::size_t index, std::string_view field, std::string message) {
    list_.push_back({index, std::string(field), std::move(message)});
  }
  void lot_if(std::size_t index, std::string_view field, std::optional<std::string> message) {
    if (message) lot(index, field, std::move(*message));
  }
  // Moves the list out, so this is the last call on the object.
  std::vector<Fault> take() { return std::move(list_); }

 private:
  std::vector<Fault> list_;
};

template <std::size_t N>
std::string one_of(const std::array<std::string_view, N>& values) {
  std::string out = "must be one of ";
  for (std::size_t i = 0; i < N; ++i) out += std::string(i ? ", " : "") + std::string(values[i]);
  return out;
}

// The comparison is exact, case included.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

void check_settings(Target target, const ExportSettings& settings, const Format& format, Faults& faults) {
  if (format.needs_photos) {
    const auto& base = settings.photo_base_url;
    if (blank(base)) {
      faults.setting("photoBaseUrl", "is required for " + std::string(format.name) +
                                         ": the https:// address the photo files are uploaded to");
    } else if (!base->starts_with("https://") || base->size() == 8 ||
               std::any_of(base->begin(), base->end(),
                           [](char c) { return is_control(c) || c == ' ' || c == '?' || c == '#'; })) {
      faults.setting("photoBaseUrl", "must be an https:// address without spaces, ? or #");
    }
  }
  if (target == Target::Whatnot) {
    const auto& hazmat = settings.whatnot.hazmat;
    if (hazmat && !listed(kWhatnotHazmat, *hazmat)) faults.setting("whatnot.hazmat", one_of(kWhatnotHazmat));
  }
  if (target == Target::Ebay) {
    const auto& ebay = settings.ebay;
    // The location has no default, while an absent duration or dispatch time is accepted and only
    // a given one is checked.
    if (blank(ebay.location)) faults.setting("ebay.location", "is required by eBay: where the items ship from");
    if (ebay.duration && !listed(kEbayDurations, *ebay.duration)) {
      faults.setting("ebay.duration", one_of(kEbayDurations));
    }
    if (ebay.dispatch_time_max && (*ebay.dispatch_time_max < 0 || *ebay.dispatch_time_max > kEbayMaxDispatchDays)) {
      faults.setting("ebay.dispatchTimeMax",
                     "must be from 0 to " + std::to_string(kEbayMaxDispatchDays) + " business days");
    }
  }
}

// Prices are in cents, and starting_price covers the whole lot, so platforms that sell by the unit
// need it to divide evenly by the quantity.
void check_money(Target target, std::size_t i, const ExportLot& lot, const Format& format, Faults& faults) {
  const std::string name(format.name);
  const bool auction = lot.listing_type == ListingType::Auction;
  if (lot.starting_price < 0) faults.lot(i, "startingPrice", "must not be negative");
  if (lot.reserve_price && *lot.reserve_price < 0) faults.lot(i, "reservePrice", "must not be negative");
  if (lot.buy_now_price && *lot.buy_now_price < 0) faults.lot(i, "buyNowPrice", "must not be negative");
  // The rules below take remainders by the quantity, so a quantity of 0 must not get through.
  // check_lot has already reported that quantity, and the negative price is reported just above.
  if (lot.starting_price < 0 || lot.quantity < 1) return;

  // Only HiBid's file has a reserve column: elsewhere the reserve would be
  // dropped without a word and the lot could sell below it.
  if (lot.reserve_price && *lot.reserve_price > 0 && target != Target::Hibid) {
    faults.lot(i, "reservePrice", "has no column in the " + name + " file: clear it here, or upload the lot and set "
                                  "the reserve on " + name + " itself");
  }

  switch (target) {
    case Target::Whatnot:
      if (!auction) {
        if (!lot.buy_now_price) {
          faults.lot(i, "buyNowPrice", "is required for Buy it Now");
        } else if (!whole_positive_dollars(*lot.buy_now_price)) {
          faults.lot(i, "buyNowPrice", "must be whole dollars, at least 1, for Whatnot");
        }
      } else if (lot.starting_price % lot.quantity != 0 || !whole_positive_dollars(starting_per_unit(lot))) {
        faults.lot(i, "startingPrice",
                   lot.quantity == 1 ? "must be whole dollars, at least 1, for Whatnot"
                                     : "must be whole dollars, at least 1, for each of the " +
                                           std::to_string(lot.quantity) + " units Whatnot auctions one by one");
      }
      break;
    case Target::Ebay:
      if (!auction) {
        if (!lot.buy_now_price) {
          faults.lot(i, "buyNowPrice", "is required for an eBay fixed-price listing");
        } else if (*lot.buy_now_price == 0) {
          faults.lot(i, "buyNowPrice", "must be more than 0 for eBay");
        }
        // A fixed-price listing leaves here, so its starting price may be 0.
        break;
      }
      if (lot.starting_price == 0) faults.lot(i, "startingPrice", "must be more than 0 for eBay");
      // eBay's rule for an auction's Buy It Now: at least 30% above the start.
      if (lot.buy_now_price && *lot.buy_now_price >= 0 && *lot.buy_now_price * 10 < lot.starting_price * 13) {
        faults.lot(i, "buyNowPrice", "must be at least 30% above the starting price for an eBay auction");
      }
      break;
    case Target::Proxibid:
    case Target::Hibid:
      if (!auction) faults.lot(i, "listingType", "must be an auction: the " + name + " file has no buy-now price");
      // 1000 cents for 4 units gives 250 each and passes; for 3 units it leaves 1 cent over and is
      // refused.
      if (target == Target::Hibid && lot.starting_price % lot.quantity != 0) {
        faults.lot(i, "startingPrice", "must divide into whole cents among the " + std::to_string(lot.quantity) +
                                           " units: HiBid takes each unit's starting bid");
      }
      break;
  }
}

// Runs every check even after one fails, so a lot can come back with several faults. Rules shared
// by the platforms come first, then those of the target.
void check_lot(Target target, std::size_t i, const ExportLot& lot, const ExportSettings& settings,
               const Format& format, Faults& faults) {
  const std::string name(format.name);
  if (domain::trim(lot.title).empty()) {
    faults.lot(i, "title", std::string(domain::kBlankMessage));
  } else {
    faults.lot_if(i, "title", text_fault(lot.title, false, format.max_title, format));
  }
  if (lot.description) {
    faults.lot_if(i, "description", text_fault(*lot.description, true, format.max_description, format));
  }
  // Stands apart from the text check above because it must also catch a description that is
  // absent.
  if (target == Target::Ebay && blank(lot.description)) faults.lot(i, "description", "is required by eBay");

  faults.lot_if(i, "lotNumber", lot_number_fault(target, lot.lot_number));
  if (lot.quantity < 1) {
    faults.lot(i, "quantity", "must be at least 1");
  } else if (target == Target::Ebay && lot.listing_type == ListingType::Auction && lot.quantity != 1) {
    faults.lot(i, "quantity", "must be 1 for an eBay auction");
  }
  check_money(target, i, lot, format, faults);

  // Free text that lands in a cell as it is, on every platform.
  if (lot.category) faults.lot_if(i, "category", text_fault(*lot.category, false, 0, format));
  if (lot.condition) faults.lot_if(i, "condition", text_fault(*lot.condition, false, 0, format));
  if (lot.shipping_profile) faults.lot_if(i, "shippingProfile", text_fault(*lot.shipping_profile, false, 0, format));

  switch (target) {
    case Target::Whatnot: {
      if (blank(lot.category)) {
        faults.lot(i, "category", "is required by Whatnot");
      } else {
        // Both halves are needed: a category that yields no sub category is refused, as is one
        // with only a sub category.
        const auto [top, sub] = whatnot_category(*lot.category);
        if (top.empty() || sub.empty()) {
          faults.lot(i, "category", "must be \"Category > Sub Category\" from Whatnot's category list");
        }
      }
      // The lot's own profile or the default in the settings is enough; the fault appears only
      // when both are blank.
      if (blank(lot.shipping_profile) && blank(settings.whatnot.shipping_profile)) {
        faults.lot(i, "shippingProfile", "is required by Whatnot: set one on the lot or a default in the settings");
      }
      break;
    }
    case Target::Ebay:
      if (blank(lot.category)) {
        faults.lot(i, "category", "is required by eBay");
      } else if (!all_digits(*lot.category)) {
        faults.lot(i, "category", "must be eBay's numeric leaf category id");
      }
      if (blank(lot.condition)) {
        faults.lot(i, "condition", "is required by eBay");
      } else if (!all_digits(*lot.condition)) {
        faults.lot(i, "condition", "must be eBay's numeric ConditionID, such as 1000 (New) or 3000 (Used)");
      }
      break;
    case Target::Proxibid:
    case Target::Hibid: break;
  }

  // Whatnot's file has 8 image columns and eBay takes 24 pictures: photos past
  // those are left out of the file, not refused.
  if (format.needs_photos && lot.photo_count < 1) faults.lot(i, "photos", "must hold at least one photo for " + name);
}

// Two lots under one number would share a row key and photo files. Windows
// and macOS ignore case in file names by default, so 12a and 12A are one
// number here.
void check_repeats(const std::vector<ExportLot>& lots, Faults& faults) {
  std::map<std::string, std::vector<std::size_t>> by_number;
  for (std::size_t i = 0; i < lots.size(); ++i) {
    // Empty numbers are left out: each already has its own fault, and grouping them would also
    // call them repeats of each other.
    if (!lots[i].lot_number.empty()) by_number[domain::ascii_lower(lots[i].lot_number)].push_back(i);
  }
  for (const auto& [number, indexes] : by_number) {
    if (indexes.size() < 2) continue;
    // Every lot of a group gets a fault naming the others by lot id. With 12a, 12A and 12a, all
    // three are reported, each naming two. The faults come out grouped by number, and check sorts
    // them back to their lots.
    for (const std::size_t i : indexes) {
      std::string others;
      for (const std::size_t j : indexes) {
        if (j != i) others += (others.empty() ? "" : ", ") + lots[j].lot_id;
      }
      faults.lot(i, "lotNumber", "must be unique in the file; " + others + " has it too");
    }
  }
}

// Encodes byte by byte, so "12 A-1.jpg" becomes "12%20A-1.jpg" and é, two bytes in UTF-8, becomes
// "%C3%A9". A slash is encoded too, so this suits a single file name and not a whole address.
std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // The byte must be unsigned: a negative char shifted right would index before the start of
      // kHex.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string_view format_name(Target target) { return format_of(target).name; }

// For Proxibid and HiBid only the digits are kept, leading zeros included: "LOT-0042" gives
// "0042". An id without digits gives an empty number, and "A-12" and "B-12" both give "12"; check
// reports either case, so a proposal still has to go through it.
std::string propose_lot_number(Target target, std::string_view lot_id) {
  if (target == Target::Whatnot || target == Target::Ebay) return std::string(lot_id);
  std::string digits;
  std::copy_if(lot_id.begin(), lot_id.end(), std::back_inserter(digits), is_digit);
  return digits;
}

std::vector<Fault> check(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings) {
  const Format& format = format_of(target);
  Faults faults;
  check_settings(target, settings, format, faults);
  for (std::size_t i = 0; i < lots.size(); ++i) check_lot(target, i, lots[i], settings, format, faults);
  check_repeats(lots, faults);
  auto list = faults.take();
  // Settings first, then lot by lot, each lot's faults in the order found.
  std::stable_sort(list.begin(), list.end(), [](const Fault& a, const Fault& b) {
    // Settings get key 0 and lot i gets i + 1; without the added 1, faults of the settings and of
    // the first lot would share a key. The stable sort keeps the order within a lot, so a repeated
    // number comes after the lot's other faults.
    return a.lot.value_or(0) + (a.lot ? 1 : 0) < b.lot.value_or(0) + (b.lot ? 1 : 0);
  });
  return list;
}

std::vector<Fault> notices(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings) {
  const Format& format = format_of(target);
  const bool photos = std::any_of(lots.begin(), lots.end(), [](const ExportLot& lot) { return lot.photo_count > 0; });
  // A notice does not block the file. It is given only when the file has image columns, some lot
  // has photos and no address is set. Where photos are required, the missing address is a fault
  // from check instead.
  if (!format.links_photos || format.needs_photos || !photos || !blank(settings.photo_base_url)) return {};
  return {{std::nullopt, "photoBaseUrl",
           "is not set, so the file's image columns stay empty: set the https:// address the photo files go to in "
           "Settings, or add the photos on " + std::string(format.name)}};
}

std::string file(Target target, const std::vector<ExportLot>& lots, const ExportSettings& settings) {
  const Format& format = format_of(target);
  CsvWriter out;
  // Some formats begin with a fixed row above the headers; an empty preamble writes no row at all.
  if (!format.preamble.empty()) {
    for (const std::string_view cell : format.preamble) out.plain(cell);
    out.end_row();
  }
  for (const Column& column : format.columns) out.plain(column.header);
  out.end_row();
  for (const ExportLot& lot : lots) {
    const Row row{lot, settings};
    // Headers and cells walk the same column list, which keeps them lined up. Each column's
    // function must therefore write exactly one cell, empty or not, or the cells after it shift.
    for (const Column& column : format.columns) column.cell(out, row);
    out.end_row();
  }
  return out.take();
}

// Numbers start at 1: lot 12A with 3 photos gives 12A-1.jpg to 12A-3.jpg. A limit of 0 means no
// cap; with a limit of 8, a lot of 10 photos gives the first 8 names. A negative count is taken as
// none.
std::vector<std::string> photo_names(Target target, const ExportLot& lot) {
  const std::size_t limit = format_of(target).max_photos;
  std::size_t count = lot.photo_count > 0 ? static_cast<std::size_t>(lot.photo_count) : 0;
  if (limit != 0) count = std::min(count, limit);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t n = 1; n <= count; ++n) names.push_back(lot.lot_number + "-" + std::to_string(n) + ".jpg");
  return names;
}

// Built from photo_names, so addresses and files agree in number and order. Only the name is
// encoded; the base goes in as set, with a slash added if it lacks one.
std::vector<std::string> photo_urls(Target target, const ExportLot& lot, const ExportSettings& settings) {
  if (blank(settings.photo_base_url)) return {};
  std::string base = *settings.photo_base_url;
  if (!base.ends_with('/')) base += '/';
  std::vector<std::string> urls;
  for (const std::string& name : photo_names(target, lot)) urls.push_back(base + percent_encoded(name));
  return urls;
}

}  // namespace gavelry::api::listing
