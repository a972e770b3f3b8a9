// Proxibid: AuctionBuilder's bulk loader (CSV), before the event goes online.
// Images go up separately, at most 100 a lot; the loader has no starting
// price, reserve or buy-now column.

#include "platforms/proxibid.hpp"

#include <algorithm>

#include "platforms/listing_rules.hpp"

namespace gavelry::platforms {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A catalog's lots run 1, 2, 3, ...: the loader takes no dashes, and a
// twelve-digit number reads badly in a catalog.
constexpr PlatformFacts kFacts{
    .platform = domain::Platform::Proxibid,
    .name = "Proxibid",
    .csv_name = "proxibid-lots.csv",
    .limits = {.max_title = 100, .max_description = 5000, .max_photos = 100, .needs_photos = false,
               .links_photos = false, .carries_reserve = false},
    .numbering = Numbering::Catalog,
    .upload_steps = "In Proxibid's AuctionBuilder, open the event (before it goes online), choose the Bulk Loader and "
                    "upload the CSV; then upload the photo files, named by lot number, in its image uploader.",
};

class Proxibid final : public Marketplace {
 public:
  Proxibid() : Marketplace(kFacts) {}

  // Digits, then at most one letter: 12, 12A.
  std::optional<std::string> lot_number_fault(std::string_view number) const override {
    const auto digits = static_cast<std::size_t>(
        std::find_if_not(number.begin(), number.end(), is_digit) - number.begin());
    const bool fits = digits > 0 && (digits == number.size() || (digits + 1 == number.size() && is_letter(number.back())));
    if (!fits) return "must be digits with at most one letter after them (like 12 or 12A) for Proxibid";
    return std::nullopt;
  }

  void check_lot(std::size_t i, const ListingRow& row, const domain::Settings&, Faults& faults) const override {
    if (!row.auction()) faults.lot(i, "listingType", "must be an auction: the Proxibid file has no buy-now price");
  }

  void warn(std::size_t i, const ListingRow& row, Faults& warnings) const override {
    if (row.starting_price > 0) {
      warnings.lot(i, "startingPrice", "has no column in the Proxibid file: set the lot's opening bid in "
                                       "AuctionBuilder after the upload");
    }
  }

  FileLayout layout(const std::vector<ListingRow>&, const domain::Settings&) const override {
    FileLayout out;
    out.columns = catalog_columns("Lot Number", "Lot Title", "Lot Description");
    // 1: the money bid buys the whole lot; 2: the bid is per unit, times the
    // quantity.
    out.columns.push_back({"Lot Type", "", [](const ListingRow& row) { return std::string(row.quantity > 1 ? "2" : "1"); }});
    return out;
  }

  std::vector<FieldSpec> fields() const override {
    return {{.name = "lotNumber", .label = "Lot number", .required = false,
             .hint = "Digits and at most one letter, like 12 or 12A; proposed at the first export", .choices = {},
             .choices_only = false}};
  }
};

}  // namespace

const Marketplace& proxibid() {
  static const Proxibid platform;
  return platform;
}

}  // namespace gavelry::platforms
