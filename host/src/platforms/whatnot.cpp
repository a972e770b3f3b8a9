// Whatnot: Seller Hub -> Inventory -> CSV import, where every row becomes a
// draft. The header is Whatnot's template's; Category and Sub Category come
// from its published taxonomy, Condition, Shipping Profile and Hazmat from
// the template's lists of values (as sellers' files show them).

#include "platforms/whatnot.hpp"

#include <array>

#include "platforms/listing_file.hpp"
#include "platforms/listing_rules.hpp"
#include "platforms/whatnot_taxonomy.hpp"
#include "domain/text.hpp"

namespace gavelry::platforms {
namespace {

constexpr std::array<std::string_view, 7> kConditions = {"Brand New", "Like New", "Very Good", "Good",
                                                         "Fair",      "Poor",     "Graded"};
// Whatnot's suggested profiles by packed weight; a seller may also name a
// custom profile of their own.
constexpr std::array<std::string_view, 8> kWeightProfiles = {"0-1 oz",   "1-3 oz", "4-7 oz",  "8-11 oz",
                                                             "12-15 oz", "1 lb",   "1-2 lbs", "2-3 lbs"};

// The profile a lot ships with: its own, else the settings' default.
std::optional<std::string> shipping_profile(const ListingRow& row, const domain::Settings& settings) {
  return blank(row.shipping_profile) ? settings.whatnot.shipping_profile : row.shipping_profile;
}

// Whatnot's Price: a unit's starting bid for an auction (Whatnot auctions a
// quantity one unit at a time), the buy-now price for Buy it Now; whole
// dollars.
domain::Cents price(const ListingRow& row) {
  return row.auction() ? row.starting_per_unit() : row.buy_now_price.value_or(0);
}

bool whole_positive_dollars(domain::Cents cents) { return cents >= 100 && cents % 100 == 0; }

// A profile that names a weight Whatnot has no suggested profile for: "2 oz".
bool looks_like_weight(std::string_view profile) {
  return !profile.empty() && profile.front() >= '0' && profile.front() <= '9' &&
         (profile.ends_with("oz") || profile.ends_with("lb") || profile.ends_with("lbs"));
}

std::string category_cell(const ListingRow& row, bool sub) {
  const CategoryMatch match = match_whatnot_category(row.category.value_or(""));
  if (!match.found) return "";
  return sub ? match.found->sub_category : match.found->category;
}

// Every row becomes a draft, so a lot may go without photos and have them
// added there (a warning says when the image columns stay empty).
constexpr PlatformFacts kFacts{
    .platform = domain::Platform::Whatnot,
    .name = "Whatnot",
    .csv_name = "whatnot-listings.csv",
    .limits = {.max_title = 80, .max_description = 0, .max_photos = 8, .needs_photos = false, .links_photos = true,
               .carries_reserve = false},
    .numbering = Numbering::LotId,
    .upload_steps = "On Whatnot, open Seller Hub, then Inventory, and choose \"Import CSV\": every row becomes a "
                    "draft listing to review there.",
};

class Whatnot final : public Marketplace {
 public:
  Whatnot() : Marketplace(kFacts) {}

  void check_settings(const domain::Settings& settings, Faults& faults) const override {
    if (!listed(domain::kWhatnotHazmat, settings.whatnot.hazmat)) {
      faults.setting("whatnot.hazmat", one_of(domain::kWhatnotHazmat));
    }
  }

  void check_lot(std::size_t i, const ListingRow& row, const domain::Settings& settings,
                 Faults& faults) const override {
    if (blank(row.category)) {
      faults.lot(i, "category", "is required by Whatnot");
    } else if (const CategoryMatch match = match_whatnot_category(*row.category); !match.found) {
      faults.lot(i, "category", match.fault);
    }
    if (!blank(row.condition) && !listed(kConditions, domain::trim(*row.condition))) {
      faults.lot(i, "condition", one_of(kConditions) + " for Whatnot");
    }
    if (blank(shipping_profile(row, settings))) {
      faults.lot(i, "shippingProfile", "is required by Whatnot: set one on the lot or a default in the settings");
    }
    if (!row.priced()) return;
    if (!row.auction()) {
      if (!row.buy_now_price) {
        faults.lot(i, "buyNowPrice", "is required for Buy it Now");
      } else if (!whole_positive_dollars(*row.buy_now_price)) {
        faults.lot(i, "buyNowPrice", "must be whole dollars, at least 1, for Whatnot");
      }
    } else if (row.starting_price % row.quantity != 0 || !whole_positive_dollars(row.starting_per_unit())) {
      faults.lot(i, "startingPrice",
                 row.quantity == 1 ? "must be whole dollars, at least 1, for Whatnot"
                                   : "must be whole dollars, at least 1, for each of the " +
                                         std::to_string(row.quantity) + " units Whatnot auctions one by one");
    }
  }

  void warn(std::size_t i, const ListingRow& row, Faults& warnings) const override {
    if (row.shipping_profile && looks_like_weight(*row.shipping_profile) &&
        !listed(kWeightProfiles, *row.shipping_profile)) {
      warnings.lot(i, "shippingProfile",
                   "is not one of Whatnot's weight profiles (" + joined(kWeightProfiles) +
                       "): Whatnot takes it only if you made a custom profile of that name");
    }
  }

  FileLayout layout(const std::vector<ListingRow>&, const domain::Settings& settings) const override {
    FileLayout out;
    out.columns = {
        {"Category", "category", [](const ListingRow& row) { return category_cell(row, false); }},
        {"Sub Category", "category", [](const ListingRow& row) { return category_cell(row, true); }},
        title_column("Title"),
        description_column("Description"),
        quantity_column("Quantity"),
        {"Type", "", [](const ListingRow& row) { return std::string(row.auction() ? "Auction" : "Buy it Now"); }},
        {"Price", "", [](const ListingRow& row) { return std::to_string(price(row) / 100); }},
        {"Shipping Profile", "shippingProfile",
         [&settings](const ListingRow& row) { return shipping_profile(row, settings).value_or(""); }},
        // Blank on an auction, as Whatnot's template leaves it; a buy-now
        // price is the seller's own, so no lot invites offers unasked.
        {"Offerable", "", [](const ListingRow& row) { return std::string(row.auction() ? "" : "FALSE"); }},
        {"Hazmat", "", [&settings](const ListingRow&) { return settings.whatnot.hazmat; }},
        text_column("Condition", "condition", &ListingRow::condition),
        empty_column("Cost Per Item"),
        lot_number_column("SKU"),
    };
    for (std::size_t n = 1; n <= 8; ++n) {
      out.columns.push_back({"Image URL " + std::to_string(n), "", [this, &settings, n](const ListingRow& row) {
                               const auto urls = photo_urls(*this, row, settings);
                               return n <= urls.size() ? urls[n - 1] : std::string();
                             }});
    }
    return out;
  }

  std::vector<FieldSpec> fields() const override {
    std::vector<Choice> categories;
    for (const WhatnotCategory& pair : whatnot_categories()) categories.push_back({pair.value(), pair.value()});
    return {
        {.name = "category", .label = "Category", .required = true,
         .hint = "Whatnot's category and sub-category", .choices = std::move(categories), .choices_only = true},
        {.name = "condition", .label = "Condition", .required = false, .hint = "",
         .choices = choices_of(kConditions), .choices_only = true},
        {.name = "shippingProfile", .label = "Shipping profile", .required = false,
         .hint = "A packed weight, or your own custom profile; else the default in Settings",
         .choices = choices_of(kWeightProfiles), .choices_only = false},
        {.name = "lotNumber", .label = "SKU", .required = false, .hint = "", .choices = {}, .choices_only = false},
    };
  }

  std::vector<FieldSpec> settings_fields() const override {
    return {
        {.name = "shippingProfile", .label = "Shipping profile", .required = false,
         .hint = "For lots without one of their own", .choices = choices_of(kWeightProfiles), .choices_only = false},
        {.name = "hazmat", .label = "Hazmat", .required = true, .hint = "",
         .choices = choices_of(domain::kWhatnotHazmat), .choices_only = true},
    };
  }

  std::span<const ReportFormat> reports() const override { return kReports; }

 private:
  // Whatnot's order history (Financials -> Download as CSV); no listing id in it.
  static constexpr ReportColumn kOrders[] = {
      {Role::Order, "order id", true},       {Role::Buyer, "buyer", true},
      {Role::Title, "product name", true},   {Role::Price, "subtotal", true},
      {Role::Date, "processed date", false}, {Role::Status, "status", false},
      {Role::LotNumber, "sku", false},
  };
  static constexpr ReportFormat kReports[] = {
      {"WHATNOT_ORDERS", "Whatnot orders export", domain::Platform::Whatnot, true, RowRule::Plain, kOrders},
  };
};

}  // namespace

const Marketplace& whatnot() {
  static const Whatnot platform;
  return platform;
}

}  // namespace gavelry::platforms
