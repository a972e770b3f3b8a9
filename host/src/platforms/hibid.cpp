// HiBid: fed by auction houses' clerking software, which names the fields;
// HiBid publishes no CSV layout of its own. Photos are matched to lots by
// their file names (1-1.jpg, 1_1.jpg, 1.1.jpg, 1(1).jpg, "1 1.jpg").

#include "platforms/hibid.hpp"

#include "platforms/listing_rules.hpp"

namespace gavelry::platforms {
namespace {

// With both photo flags false, the shared checks ask for neither a photo address nor a photo, and
// give no warning about a missing address. max_photos of 0 means photo_names() sets no cap. Digits
// numbering proposes just the digits of a lot's id.
constexpr PlatformFacts kFacts{
    .platform = domain::Platform::Hibid,
    .name = "HiBid",
    .csv_name = "hibid-lots.csv",
    .limits = {.max_title = 50, .max_description = 0, .max_photos = 0, .needs_photos = false, .links_photos = false,
               .carries_reserve = true},
    .numbering = Numbering::Digits,
    .upload_steps = "Import the CSV into your clerking software's catalog, or send it with the photos to the auction "
                    "house that runs your HiBid sale.",
    .file_notice = "HiBid publishes no file layout: the columns carry the field names of the clerking software that "
                   "feeds HiBid (Title, Start Bid Each, Total Reserve, ...), so check them against your software's "
                   "import.",
};

// Adds HiBid's rules to the shared checks and describes its columns. No setting is checked or read
// here, so the file depends on the lots alone.
class Hibid final : public Marketplace {
 public:
  Hibid() : Marketplace(kFacts) {}

  // Each of the image-name marks ends the lot number.
  std::optional<std::string> lot_number_fault(std::string_view number) const override {
    // Photo files are named "{lot number}-{n}.jpg", so a number such as A-12 would give
    // A-12-1.jpg, and the lot number would seem to end at the first hyphen.
    if (number.find_first_of("-_.() ") != std::string_view::npos) {
      return "must not hold - _ . ( ) or spaces for HiBid, which splits image names on them";
    }
    return std::nullopt;
  }

  void check_lot(std::size_t i, const ListingRow& row, const domain::Settings&, Faults& faults) const override {
    if (!row.auction()) faults.lot(i, "listingType", "must be an auction: the HiBid file has no buy-now price");
    // The file carries a starting bid for each unit, so the lot's total must split without a
    // remainder: 1000 cents over 4 units is 250 each, but over 3 units leaves 1 cent and is
    // refused.
    if (row.priced() && row.starting_price % row.quantity != 0) {
      faults.lot(i, "startingPrice", "must divide into whole cents among the " + std::to_string(row.quantity) +
                                         " units: HiBid takes each unit's starting bid");
    }
  }

  FileLayout layout(const std::vector<ListingRow>&, const domain::Settings&) const override {
    FileLayout out;
    out.columns = catalog_columns("Lot Number", "Title", "Description");
    // The starting bid is written per unit, but the reserve stays the whole lot's, as the two
    // headers say. The estimate columns are in the header with nothing to fill them.
    const std::initializer_list<Column> more = {
        text_column("Category", "category", &ListingRow::category),
        text_column("Condition", "condition", &ListingRow::condition),
        empty_column("Minimum Estimate Each"),
        empty_column("Maximum Estimate Each"),
        {"Start Bid Each", "", [](const ListingRow& row) { return dollars(row.starting_per_unit()); }},
        {"Total Reserve", "", [](const ListingRow& row) { return optional_dollars(row.reserve_price); }},
    };
    out.columns.insert(out.columns.end(), more.begin(), more.end());
    return out;
  }

  std::vector<FieldSpec> fields() const override {
    return {
        {.name = "category", .label = "Category", .required = false, .hint = "", .choices = {}, .choices_only = false},
        {.name = "condition", .label = "Condition", .required = false, .hint = "", .choices = {},
         .choices_only = false},
        {.name = "lotNumber", .label = "Lot number", .required = false,
         .hint = "No - _ . ( ) or spaces: HiBid matches photos to lots by those marks", .choices = {},
         .choices_only = false},
    };
  }
};

}  // namespace

// One shared object, built on first use and alive until the program ends.
const Marketplace& hibid() {
  static const Hibid platform;
  return platform;
}

}  // namespace gavelry::platforms
