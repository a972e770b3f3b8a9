// eBay: the Seller Hub Reports upload template (the successor of File
// Exchange): an Info row, then the header; "*" marks a column eBay requires.
// A seller with business policies names all three; one without gets the
// returns and shipping columns from the eBay settings.

#include "platforms/ebay.hpp"

#include <array>
#include <map>

#include "domain/field_limits.hpp"
#include "domain/text.hpp"
#include "platforms/listing_file.hpp"
#include "platforms/listing_rules.hpp"

namespace gavelry::platforms {
namespace {

// Counted in characters, not bytes, by lot_number_fault(); fields() hands the same number to the
// form as the longest label it accepts.
constexpr std::size_t kMaxCustomLabel = 50;
// eBay's limits on item specifics.
constexpr std::size_t kMaxAspects = 45;
// check_aspects() holds each item specific's name to this length, and its value to the limit
// below.
constexpr std::size_t kMaxAspectName = 65;
constexpr std::size_t kMaxAspectValue = 65;

// One row of the condition table. The id is what the file carries; the name serves the form's
// choices and the hint given to a lot that holds words instead of an id.
struct Condition {
  std::string_view id;
  std::string_view name;
};
// eBay's condition ids; which of them a category takes is eBay's to say.
constexpr Condition kConditions[] = {
    {"1000", "New"},
    {"1500", "New other (see details)"},
    {"1750", "New with defects"},
    {"2000", "Certified - Refurbished"},
    {"2010", "Excellent - Refurbished"},
    {"2020", "Very Good - Refurbished"},
    {"2030", "Good - Refurbished"},
    {"2500", "Seller refurbished"},
    {"2750", "Like New"},
    {"2990", "Pre-owned - Excellent"},
    {"3000", "Used"},
    {"3010", "Pre-owned - Fair"},
    {"4000", "Very Good"},
    {"5000", "Good"},
    {"6000", "Acceptable"},
    {"7000", "For parts or not working"},
};

// Finds a condition by its id or its name, ignoring case and surrounding blanks, so " used " and
// "3000" both give the row for 3000. The pointer goes into the constant table and stays valid for
// the whole run; null means the text matches no row.
const Condition* condition_named(std::string_view text) {
  const std::string key = domain::ascii_lower(domain::trim(text));
  for (const Condition& condition : kConditions) {
    if (condition.id == key || domain::ascii_lower(condition.name) == key) return &condition;
  }
  return nullptr;
}

// The description is HTML: the lot's text shows as typed, its line breaks as
// breaks.
std::string html_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A Windows line end is two characters but one break: on "\r\n" the index steps over the
      // "\n", so "a\r\nb" becomes "a<br>b" and not two breaks. A "\r" on its own still counts as a
      // break.
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "<br>";
        break;
      case '\n': out += "<br>"; break;
      default: out += text[i];
    }
  }
  return out;
}

// The lot's value for one item specific, matched on the exact spelling because layout() takes its
// column names from the rows as they stand. A lot without that specific gets an empty cell, which
// keeps its row as long as the header.
std::string aspect_value(const ListingRow& row, std::string_view name) {
  for (const auto& [key, value] : row.aspects) {
    if (key == name) return value;
  }
  return "";
}

// Reports what is wrong with a lot's item specifics. Names and values are judged separately, so
// one entry can earn two faults. A blank name is reported under plain "aspects", since there is no
// name to build the field from.
void check_aspects(std::size_t i, const ListingRow& row, Faults& faults) {
  if (row.aspects.size() > kMaxAspects) {
    faults.lot(i, "aspects", "must be at most " + std::to_string(kMaxAspects) + " item specifics for eBay");
  }
  std::map<std::string, int> seen;
  for (const auto& [name, value] : row.aspects) {
    const std::string field = "aspects." + name;
    if (domain::trim(name).empty()) {
      faults.lot(i, "aspects", "must not hold an item specific without a name");
    } else if (auto fault = text_fault(name, false, kMaxAspectName, "eBay")) {
      // The name has passed the blank and text checks by the time it is counted, so an entry
      // already reported for its name is not also called a repeat. Comparing with exactly 2
      // reports a name once however often it recurs: Brand, brand and BRAND count 1, 2, 3, and the
      // second alone is reported.
      faults.lot(i, field, "'s name " + *fault);
    } else if (++seen[domain::ascii_lower(name)] == 2) {
      faults.lot(i, field, "is given twice (eBay ignores case in the names)");
    }
    if (domain::trim(value).empty()) {
      faults.lot(i, field, std::string(domain::kBlankMessage));
    } else if (auto fault = text_fault(value, false, kMaxAspectValue, "eBay")) {
      faults.lot(i, field, *fault);
    }
  }
}

// The shared code in listing_file.cpp acts on these facts. needs_photos makes the photo address
// and at least one photo per lot compulsory, max_photos cuts the links to the first 24, and with
// carries_reserve false a lot with a reserve above 0 is refused. LotId numbering proposes the
// lot's own id as its label.
constexpr PlatformFacts kFacts{
    .platform = domain::Platform::Ebay,
    .name = "eBay",
    .csv_name = "ebay-listings.csv",
    .limits = {.max_title = 80, .max_description = 0, .max_photos = 24, .needs_photos = true, .links_photos = true,
               .carries_reserve = false},
    .numbering = Numbering::LotId,
    .upload_steps = "On eBay, open Seller Hub, then Reports, then Uploads, and upload the file: eBay lists each row "
                    "and reports what it refused.",
};

// The eBay side of the listing file. The shared check() runs its own tests on the settings and on
// each lot before calling the hooks here, so these add only eBay's rules; but they run even when a
// shared test has failed, and so must cope with bad values. layout() then describes the columns
// that file() writes.
class Ebay final : public Marketplace {
 public:
  Ebay() : Marketplace(kFacts) {}

  std::optional<std::string> lot_number_fault(std::string_view number) const override {
    // A number that is not valid UTF-8 has no length and counts as 0 here. It is not let through
    // by that: the shared lot number check refuses it before this hook is called.
    if (domain::utf8_length(number).value_or(0) > kMaxCustomLabel) {
      return "must be at most " + std::to_string(kMaxCustomLabel) + " characters long for eBay's custom label";
    }
    return std::nullopt;
  }

  void check_settings(const domain::Settings& settings, Faults& faults) const override {
    const domain::EbayDefaults& ebay = settings.ebay;
    if (blank(ebay.location)) faults.setting("ebay.location", "is required by eBay: where the items ship from");
    if (!listed(domain::kEbayAuctionDurations, ebay.duration)) {
      faults.setting("ebay.duration", one_of(domain::kEbayAuctionDurations) + " for an eBay auction");
    }
    if (!domain::checked_number(domain::kDispatchTimeMax, ebay.dispatch_time_max)) {
      faults.setting("ebay.dispatchTimeMax", std::string(domain::kDispatchTimeMax.message));
    }
    // Two ways to sell: with business policies, each one left out is a fault of its own; with
    // none, a shipping service has to be named instead. layout() makes the same choice from the
    // same call, so the two must change together.
    const domain::EbayPolicies policies = domain::ebay_policies(ebay);
    for (const std::string_view member : policies.missing) {
      faults.setting("ebay." + std::string(member), std::string(domain::kEbayPolicyMissing));
    }
    if (!policies.any && blank(ebay.shipping_service)) {
      faults.setting("ebay.shippingService", "is required without business policies: eBay's code of the domestic "
                                             "service, such as USPSGroundAdvantage");
    }
  }

  void check_lot(std::size_t i, const ListingRow& row, const domain::Settings&, Faults& faults) const override {
    if (blank(row.description)) faults.lot(i, "description", "is required by eBay");
    if (row.quantity > 1 && row.auction()) faults.lot(i, "quantity", "must be 1 for an eBay auction");
    if (blank(row.category)) {
      faults.lot(i, "category", "is required by eBay");
    } else if (!all_digits(*row.category)) {
      faults.lot(i, "category", "must be eBay's numeric leaf category id (eBay shows it beside the category "
                                "when you list an item)");
    }
    if (blank(row.condition)) {
      faults.lot(i, "condition", "is required by eBay");
    } else if (!all_digits(*row.condition)) {
      // Words are refused even when they name a known condition, because the cell needs the id.
      // The name is looked up just to make the message helpful: "used" is answered with "Used" is
      // 3000. Digits missing from the table pass here and get a warning from warn().
      const Condition* named = condition_named(*row.condition);
      faults.lot(i, "condition", named ? "must be eBay's numeric condition id: \"" + std::string(named->name) +
                                             "\" is " + std::string(named->id)
                                       : std::string("must be eBay's numeric condition id, such as 1000 (New) or "
                                                     "3000 (Used)"));
    }
    check_aspects(i, row, faults);
    // Everything below compares prices, so a row that is not priced stops here, with its other
    // faults already recorded.
    if (!row.priced()) return;
    if (!row.auction()) {
      // A missing price and a price of 0 get different messages. A negative one is left alone,
      // since check_money() has reported it.
      if (!row.buy_now_price) {
        faults.lot(i, "buyNowPrice", "is required for an eBay fixed-price listing");
      } else if (*row.buy_now_price == 0) {
        faults.lot(i, "buyNowPrice", "must be more than 0 for eBay");
      }
      // A fixed-price listing takes its price from buy_now_price, so the starting price rules
      // below do not concern it.
      return;
    }
    if (row.starting_price == 0) faults.lot(i, "startingPrice", "must be more than 0 for eBay");
    // eBay's rule for an auction's Buy It Now: at least 30% above the start.
    if (row.buy_now_price && *row.buy_now_price >= 0 && *row.buy_now_price * 10 < row.starting_price * 13) {
      faults.lot(i, "buyNowPrice", "must be at least 30% above the starting price for an eBay auction");
    }
  }

  void warn(std::size_t i, const ListingRow& row, Faults& warnings) const override {
    // Only an unlisted number gets this warning, 1234 for example. A condition that is not all
    // digits is a fault in check_lot() already, and a known id needs no remark.
    if (row.condition && all_digits(*row.condition) && !condition_named(*row.condition)) {
      warnings.lot(i, "condition", "is not a condition id Gavelry knows: eBay refuses the row unless the category "
                                   "takes it");
    }
  }

  // Builds the columns in file order; each pairs its header with the function that fills its cell,
  // so the two cannot drift apart. Some of those functions keep references to the settings, so the
  // layout must not outlive the settings passed in.
  FileLayout layout(const std::vector<ListingRow>& rows, const domain::Settings& settings) const override {
    const domain::EbayDefaults& ebay = settings.ebay;
    FileLayout out;
    out.preamble = {"Info", "Version=1.0.0", "Template=fx_category_template_EBAY_US"};
    // Makes a cell function that gives every lot the same text. The text is copied into the
    // function, so it may come from a temporary.
    const auto fixed = [](std::string value) { return [value](const ListingRow&) { return value; }; };
    out.columns = {
        {"*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8)", "", fixed("Add")},
        lot_number_column("CustomLabel"),
        text_column("*Category", "category", &ListingRow::category),
        title_column("*Title"),
        text_column("*ConditionID", "condition", &ListingRow::condition),
    };
    // One column per item specific any lot names, in the order first met.
    std::vector<std::string> names;
    for (const ListingRow& row : rows) {
      for (const auto& aspect : row.aspects) {
        if (std::find(names.begin(), names.end(), aspect.first) == names.end()) names.push_back(aspect.first);
      }
    }
    for (const std::string& aspect : names) {
      // The name is captured by copy because the list of names is gone once layout() returns,
      // while the cell functions run later. Giving "aspects" as the field lets warnings() look at
      // these cells; columns with an empty field are skipped there.
      out.columns.push_back({"C:" + aspect, "aspects", [aspect](const ListingRow& row) { return aspect_value(row, aspect); }});
    }
    const auto more = std::initializer_list<Column>{
        {"PicURL", "",
         [this, &settings](const ListingRow& row) {
           // All links share one cell with "|" between them and none at the ends. They come in
           // photo order, already cut to the platform's limit by photo_names().
           std::string joined;
           for (const std::string& url : photo_urls(*this, row, settings)) joined += (joined.empty() ? "" : "|") + url;
           return joined;
         }},
        {"*Description", "description",
         [](const ListingRow& row) { return html_text(row.description.value_or("")); }},
        {"*Format", "", [](const ListingRow& row) { return std::string(row.auction() ? "Auction" : "FixedPrice"); }},
        // A fixed-price listing runs until it sells out or is ended.
        {"*Duration", "", [&ebay](const ListingRow& row) { return row.auction() ? ebay.duration : "GTC"; }},
        // A fixed-price listing's StartPrice is its price.
        {"*StartPrice", "",
         [](const ListingRow& row) { return dollars(row.auction() ? row.starting_price : row.buy_now_price.value_or(0)); }},
        {"BuyItNowPrice", "",
         [](const ListingRow& row) { return row.auction() ? optional_dollars(row.buy_now_price) : ""; }},
        quantity_column("*Quantity"),
        {"*Location", "", fixed(ebay.location.value_or(""))},
        {"*DispatchTimeMax", "", fixed(std::to_string(ebay.dispatch_time_max))},
    };
    out.columns.insert(out.columns.end(), more.begin(), more.end());
    // With any business policy in use, the three profile columns close the file and the returns
    // and shipping columns below are left out altogether.
    if (domain::ebay_policies(ebay).any) {
      out.columns.push_back({"ShippingProfileName", "", fixed(ebay.shipping_profile.value_or(""))});
      out.columns.push_back({"ReturnProfileName", "", fixed(ebay.return_profile.value_or(""))});
      out.columns.push_back({"PaymentProfileName", "", fixed(ebay.payment_profile.value_or(""))});
      return out;
    }
    // Without returns, the window and the payer are written empty even if the settings still hold
    // them, so the row does not contradict itself.
    const bool returns = ebay.returns_accepted;
    out.columns.push_back({"*ReturnsAcceptedOption", "", fixed(returns ? "ReturnsAccepted" : "ReturnsNotAccepted")});
    out.columns.push_back({"ReturnsWithinOption", "", fixed(returns ? ebay.returns_within : "")});
    out.columns.push_back({"ShippingCostPaidByOption", "", fixed(returns ? ebay.return_shipping_paid_by : "")});
    // A shipping cost in the settings means a flat rate, and its amount goes into the cost column;
    // without one the type is Calculated.
    out.columns.push_back({"ShippingType", "", fixed(ebay.shipping_cost ? "Flat" : "Calculated")});
    out.columns.push_back({"ShippingService-1:Option", "", fixed(ebay.shipping_service.value_or(""))});
    out.columns.push_back({"ShippingService-1:Cost", "", fixed(optional_dollars(ebay.shipping_cost))});
    return out;
  }

  std::vector<FieldSpec> fields() const override {
    std::vector<Choice> conditions;
    // The stored choice is the bare id, which is what check_lot() demands, while the label shows
    // both, as in "1000 New".
    for (const Condition& condition : kConditions) {
      conditions.push_back({std::string(condition.id), std::string(condition.id) + " " + std::string(condition.name)});
    }
    return {
        {.name = "category", .label = "Category", .required = true,
         .hint = "The numeric id of an eBay leaf category", .choices = {}, .choices_only = false},
        {.name = "condition", .label = "Condition", .required = true, .hint = "",
         .choices = std::move(conditions), .choices_only = true},
        {.name = "lotNumber", .label = "Custom label", .required = false, .hint = "", .choices = {},
         .choices_only = false, .max_length = kMaxCustomLabel},
        {.name = "aspects", .label = "Item specifics", .required = false,
         .hint = "Name and value, such as Brand: Nikon; many categories require some", .choices = {},
         .choices_only = false, .max_length = kMaxAspectValue},
    };
  }

  // The duration choices come from the same list that check_settings() tests against, so what the
  // form offers is what the check accepts.
  std::vector<FieldSpec> settings_fields() const override {
    return {
        {.name = "duration", .label = "Auction duration", .required = true, .hint = "",
         .choices = choices_of(domain::kEbayAuctionDurations), .choices_only = true},
        {.name = "returnsWithin", .label = "Returns within", .required = true,
         .hint = "Without business policies", .choices = choices_of(domain::kEbayReturnsWithin), .choices_only = true},
        {.name = "returnShippingPaidBy", .label = "Return shipping paid by", .required = true,
         .hint = "Without business policies", .choices = choices_of(domain::kEbayReturnShippingPaidBy),
         .choices_only = true},
        {.name = "shippingService", .label = "Shipping service", .required = false,
         .hint = "Without business policies: eBay's code of the domestic service", .choices = {},
         .choices_only = false},
    };
  }

  std::span<const ReportFormat> reports() const override { return kReports; }

 private:
  // The "All active listings" report (Seller Hub -> Reports), as eBay
  // publishes its header.
  static constexpr ReportColumn kListings[] = {
      {Role::ListingId, "Item number", true},       {Role::Title, "Title", false},
      {Role::LotNumber, "Custom label (SKU)", true}, {Role::Price, "Current price", true},
      {Role::SoldQuantity, "Sold quantity", true},  {Role::Bids, "Bids", false},
      {Role::StartDate, "Start date", false},       {Role::Date, "End date", false},
  };
  // The orders report (Seller Hub -> Orders -> Download report), as sellers'
  // files show it; its custom label is the listing's.
  static constexpr ReportColumn kOrders[] = {
      {Role::Order, "Order Number", true},       {Role::Buyer, "Buyer Username|Buyer User ID", true},
      {Role::ListingId, "Item Number", true},    {Role::Title, "Item Title", false},
      {Role::LotNumber, "Custom Label", true},   {Role::Price, "Sold For", true},
      {Role::Date, "Sale Date", false},
  };
  // Pairs each report's columns with the rule for reading its rows. The column tables are static,
  // so what reports() returns stays valid after the call.
  static constexpr ReportFormat kReports[] = {
      {"EBAY_LISTINGS", "eBay active listings report", domain::Platform::Ebay, false, RowRule::SoldQuantity, kListings},
      {"EBAY_ORDERS", "eBay orders report", domain::Platform::Ebay, false, RowRule::ItemRowsOnly, kOrders},
  };
};

}  // namespace

// Built on the first call and shared from then on; C++ makes that first construction safe across
// threads. Callers get a reference and never own the object.
const Marketplace& ebay() {
  static const Ebay platform;
  return platform;
}

}  // namespace gavelry::platforms
