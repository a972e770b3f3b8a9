#pragma once
// What Gavelry knows of one platform that takes bulk listing files: its name
// for people, its file (columns and how each cell is made), its lot-number
// rule, the checks a file must pass with their messages, the fields its
// listings carry with their allowed values, and the reports it gives back.
// One implementation per platform (whatnot.cpp, ebay.cpp, ...); the rest of
// the program loops over them (registry.hpp). Pure: lots in, bytes out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/records.hpp"
#include "domain/settings.hpp"
#include "platforms/report_format.hpp"

namespace gavelry::platforms {

// One lot as one platform's file takes it.
struct ListingRow {
  std::string lot_id;  // the lot's own number, "AL-20261215-0007"
  // The listing's own title and description on this platform when it has
  // them, else the lot's.
  std::string title;
  std::optional<std::string> description;
  domain::Cents starting_price = 0;            // the whole lot's starting bid
  std::optional<domain::Cents> reserve_price;  // the whole lot's; none when kept off this platform
  // What one buyer pays for one unit: a lot sold as one has quantity 1, so
  // there it is the whole lot's price.
  std::optional<domain::Cents> buy_now_price;
  domain::ListingType listing_type = domain::ListingType::Auction;
  std::int64_t quantity = 1;  // units sold separately; a lot sold as one has 1

  // This platform's entry of the lot:
  std::string lot_number;
  std::optional<std::string> category;
  std::optional<std::string> condition;
  std::optional<std::string> shipping_profile;
  std::vector<std::pair<std::string, std::string>> aspects;  // item specifics, name -> value
  int photo_count = 0;  // the lot's photos, in order; photo n is the file "{lot_number}-{n}.jpg"

  bool auction() const { return listing_type == domain::ListingType::Auction; }
  // Whether the money rules can be read at all: nothing negative to start
  // from, and at least one unit.
  bool priced() const { return starting_price >= 0 && quantity >= 1; }
  // The starting bid of one unit; the lot's when it is sold as one.
  domain::Cents starting_per_unit() const { return quantity > 1 ? starting_price / quantity : starting_price; }
};

// One reason the file would be refused or wrong, or (as a warning) something
// the user should know before uploading it.
struct Fault {
  std::optional<std::size_t> lot;  // index into the rows; nothing for a fault of the settings
  std::string field;    // wire name: "title", "lotNumber", "photos", or a setting's, "ebay.location"
  std::string message;  // completes "<field> ...", naming the limit or the allowed values

  bool operator==(const Fault&) const = default;
};

// Gathers faults as a platform's checks find them.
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
  std::vector<Fault> take() { return std::move(list_); }

 private:
  std::vector<Fault> list_;
};

// A column of a platform's file: its header, the lot's field the cell shows
// (empty for a cell the program makes, so that the review can name what to
// mend), and how the cell is made.
struct Column {
  std::string header;
  std::string_view field;
  std::function<std::string(const ListingRow&)> cell;
};

struct FileLayout {
  std::vector<std::string> preamble;  // a record before the header (eBay's Info row)
  std::vector<Column> columns;
};

struct ListingLimits {
  std::size_t max_title = 0;        // code points
  std::size_t max_description = 0;  // code points; 0 when no limit is known
  std::size_t max_photos = 0;       // the photos the file carries; 0 for every one
  bool needs_photos = false;        // at least one, at a public URL in the file
  bool links_photos = false;        // the file names each photo's public URL
  bool carries_reserve = false;     // the file has a reserve column
};

// A value a field may take, with its name for people ("3000", "Used").
struct Choice {
  std::string value;
  std::string label;
};

// A listing field as the form shows and checks it.
struct FieldSpec {
  std::string_view name;  // the wire member: a listing's "category", or a setting's "hazmat"
  std::string_view label;
  bool required = false;
  std::string_view hint;
  std::vector<Choice> choices;  // empty: free text
  bool choices_only = false;    // true: a value outside the choices is refused
  std::size_t max_length = 0;   // 0: the store's own limit only
};

// How the platform numbers lots that have no number there yet.
enum class Numbering {
  LotId,    // the lot's own number, "AL-20261215-0007"
  Digits,   // its digits, "202612150007"
  Catalog,  // the next of the platform's own sequence in this store: 1, 2, 3, ...
};

// The plain facts of a platform, given once in its file.
struct PlatformFacts {
  domain::Platform platform;
  std::string_view name;      // as messages spell it: "eBay"
  std::string_view csv_name;  // the file's name inside an export's ZIP
  ListingLimits limits;
  Numbering numbering;
  // Where the file goes once saved: what the user does next with it.
  std::string_view upload_steps;
  // What the review says of the file itself, whatever the lots: empty when
  // nothing.
  std::string_view file_notice = {};
};

class Marketplace {
 public:
  explicit Marketplace(const PlatformFacts& facts) : facts_(facts) {}
  virtual ~Marketplace() = default;

  domain::Platform platform() const { return facts_.platform; }
  std::string_view name() const { return facts_.name; }
  std::string_view csv_name() const { return facts_.csv_name; }
  const ListingLimits& limits() const { return facts_.limits; }
  Numbering numbering() const { return facts_.numbering; }
  std::string_view upload_steps() const { return facts_.upload_steps; }
  std::string_view file_notice() const { return facts_.file_notice; }

  // The platform's own rule for a lot number, beyond what every file needs.
  virtual std::optional<std::string> lot_number_fault(std::string_view) const { return std::nullopt; }
  // The settings as this platform's file needs them.
  virtual void check_settings(const domain::Settings&, Faults&) const {}
  // One lot's faults (the text, number and photo rules every file shares are
  // checked beside these).
  virtual void check_lot(std::size_t index, const ListingRow& row, const domain::Settings& settings,
                         Faults& faults) const = 0;
  // What does not stop the file but changes what the platform gets.
  virtual void warn(std::size_t, const ListingRow&, Faults&) const {}

  virtual FileLayout layout(const std::vector<ListingRow>& rows, const domain::Settings& settings) const = 0;
  virtual std::vector<FieldSpec> fields() const = 0;
  // The platform's defaults in the settings, by their wire names under
  // platforms.{PLATFORM}; none for a platform that has none.
  virtual std::vector<FieldSpec> settings_fields() const { return {}; }
  virtual std::span<const ReportFormat> reports() const { return {}; }

 private:
  const PlatformFacts& facts_;
};

}  // namespace gavelry::platforms
