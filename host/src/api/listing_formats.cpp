#include "api/listing_formats.hpp"

#include <string>
#include <vector>

#include "codecs/decimal.hpp"
#include "domain/text.hpp"

namespace gavelry::api::listing {

using codecs::CsvWriter;
using codecs::format_scaled;

namespace {

std::string money(domain::Cents cents) { return format_scaled(cents, 2); }

CsvWriter& optional_text(CsvWriter& out, const std::optional<std::string>& value) {
  return value ? out.text(*value) : out.empty();
}

bool auction(const Row& row) { return row.lot.listing_type == ListingType::Auction; }

// Lot numbers are typed, but check() refuses one the formula guard would
// change, so the cell always matches the photo names.
void lot_number(CsvWriter& out, const Row& row) { out.text(row.lot.lot_number); }
void title(CsvWriter& out, const Row& row) { out.text(row.lot.title); }
void description(CsvWriter& out, const Row& row) { optional_text(out, row.lot.description); }
void quantity(CsvWriter& out, const Row& row) { out.plain(std::to_string(row.lot.quantity)); }
void category(CsvWriter& out, const Row& row) { optional_text(out, row.lot.category); }
void condition(CsvWriter& out, const Row& row) { optional_text(out, row.lot.condition); }
void nothing(CsvWriter& out, const Row&) { out.empty(); }

// ---- Whatnot ---------------------------------------------------------------

void whatnot_top(CsvWriter& out, const Row& row) {
  out.text(whatnot_category(row.lot.category.value_or("")).first);
}
void whatnot_sub(CsvWriter& out, const Row& row) {
  out.text(whatnot_category(row.lot.category.value_or("")).second);
}
void whatnot_type(CsvWriter& out, const Row& row) { out.plain(auction(row) ? "Auction" : "Buy it Now"); }
void whatnot_price_cell(CsvWriter& out, const Row& row) {
  out.plain(std::to_string(whatnot_price(row.lot) / 100));
}
void whatnot_shipping(CsvWriter& out, const Row& row) {
  optional_text(out, row.lot.shipping_profile ? row.lot.shipping_profile : row.settings.whatnot.shipping_profile);
}
// Offers never apply to an auction, and a buy-now price is the seller's own
// price: no lot invites offers the seller did not ask for.
void whatnot_offerable(CsvWriter& out, const Row&) { out.plain("FALSE"); }
void whatnot_hazmat(CsvWriter& out, const Row& row) {
  out.plain(row.settings.whatnot.hazmat.value_or(std::string(kWhatnotHazmat[0])));
}
template <std::size_t N>
void whatnot_image(CsvWriter& out, const Row& row) {
  const auto urls = photo_urls(Target::Whatnot, row.lot, row.settings);
  out.plain(N <= urls.size() ? std::string_view(urls[N - 1]) : std::string_view());
}

constexpr Column kWhatnotColumns[] = {
    {"Category", whatnot_top},
    {"Sub Category", whatnot_sub},
    {"Title", title},
    {"Description", description},
    {"Quantity", quantity},
    {"Type", whatnot_type},
    {"Price", whatnot_price_cell},
    {"Shipping Profile", whatnot_shipping},
    {"Offerable", whatnot_offerable},
    {"Hazmat", whatnot_hazmat},
    {"Condition", condition},
    {"Cost Per Item", nothing},
    {"SKU", lot_number},
    {"Image URL 1", whatnot_image<1>},
    {"Image URL 2", whatnot_image<2>},
    {"Image URL 3", whatnot_image<3>},
    {"Image URL 4", whatnot_image<4>},
    {"Image URL 5", whatnot_image<5>},
    {"Image URL 6", whatnot_image<6>},
    {"Image URL 7", whatnot_image<7>},
    {"Image URL 8", whatnot_image<8>},
};

// ---- eBay (Seller Hub Reports upload template) ------------------------------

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

void ebay_action(CsvWriter& out, const Row&) { out.plain("Add"); }
void ebay_pictures(CsvWriter& out, const Row& row) {
  std::string joined;
  for (const std::string& url : photo_urls(Target::Ebay, row.lot, row.settings)) {
    if (!joined.empty()) joined += '|';
    joined += url;
  }
  out.plain(joined);
}
void ebay_description(CsvWriter& out, const Row& row) { out.text(html_text(row.lot.description.value_or(""))); }
void ebay_format(CsvWriter& out, const Row& row) { out.plain(auction(row) ? "Auction" : "FixedPrice"); }
void ebay_duration(CsvWriter& out, const Row& row) {
  out.plain(auction(row) ? row.settings.ebay.duration.value_or(std::string(kEbayDefaultDuration)) : "GTC");
}
// A fixed-price listing's StartPrice is its price.
void ebay_start_price(CsvWriter& out, const Row& row) {
  out.plain(money(auction(row) ? row.lot.starting_price : row.lot.buy_now_price.value_or(0)));
}
void ebay_buy_now(CsvWriter& out, const Row& row) {
  if (auction(row) && row.lot.buy_now_price) {
    out.plain(money(*row.lot.buy_now_price));
  } else {
    out.empty();
  }
}
void ebay_location(CsvWriter& out, const Row& row) { optional_text(out, row.settings.ebay.location); }
void ebay_dispatch(CsvWriter& out, const Row& row) {
  out.plain(std::to_string(row.settings.ebay.dispatch_time_max.value_or(kEbayDefaultDispatchDays)));
}
void ebay_shipping(CsvWriter& out, const Row& row) { optional_text(out, row.settings.ebay.shipping_profile); }
void ebay_return(CsvWriter& out, const Row& row) { optional_text(out, row.settings.ebay.return_profile); }
void ebay_payment(CsvWriter& out, const Row& row) { optional_text(out, row.settings.ebay.payment_profile); }

constexpr std::string_view kEbayPreamble[] = {"Info", "Version=1.0.0", "Template=fx_category_template_EBAY_US"};

constexpr Column kEbayColumns[] = {
    {"*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8)", ebay_action},
    {"CustomLabel", lot_number},
    {"*Category", category},
    {"*Title", title},
    {"*ConditionID", condition},
    {"PicURL", ebay_pictures},
    {"*Description", ebay_description},
    {"*Format", ebay_format},
    {"*Duration", ebay_duration},
    {"*StartPrice", ebay_start_price},
    {"BuyItNowPrice", ebay_buy_now},
    {"*Quantity", quantity},
    {"*Location", ebay_location},
    {"*DispatchTimeMax", ebay_dispatch},
    {"ShippingProfileName", ebay_shipping},
    {"ReturnProfileName", ebay_return},
    {"PaymentProfileName", ebay_payment},
};

// ---- Proxibid (AuctionBuilder bulk loader) ----------------------------------

// 1: the money bid buys the whole lot; 2: the bid is per unit, times the
// quantity.
void proxibid_lot_type(CsvWriter& out, const Row& row) { out.plain(row.lot.quantity > 1 ? "2" : "1"); }

constexpr Column kProxibidColumns[] = {
    {"Lot Number", lot_number},
    {"Lot Title", title},
    {"Lot Description", description},
    {"Quantity", quantity},
    {"Lot Type", proxibid_lot_type},
};

// ---- HiBid ------------------------------------------------------------------
// HiBid publishes no header spellings (clerking software feeds it); these
// follow its field model.

void hibid_starting_bid(CsvWriter& out, const Row& row) { out.plain(money(starting_per_unit(row.lot))); }
void hibid_reserve(CsvWriter& out, const Row& row) {
  if (row.lot.reserve_price) {
    out.plain(money(*row.lot.reserve_price));
  } else {
    out.empty();
  }
}

constexpr Column kHibidColumns[] = {
    {"Lot Number", lot_number},
    {"Lead", title},
    {"Description", description},
    {"Quantity", quantity},
    {"Category", category},
    {"Condition", condition},
    {"Low Estimate", nothing},
    {"High Estimate", nothing},
    {"Starting Bid", hibid_starting_bid},  // each unit's
    {"Reserve", hibid_reserve},            // the whole lot's
};

// Whatnot makes every row a draft, so a lot may go without photos and have
// them added there (notices() says when the image columns stay empty).
constexpr Format kWhatnot{"Whatnot", {}, kWhatnotColumns, 80, 0, 8, false, true};
constexpr Format kEbay{"eBay", kEbayPreamble, kEbayColumns, 80, 0, 24, true, true};
// Proxibid's images go up separately, at most 100 a lot.
constexpr Format kProxibid{"Proxibid", {}, kProxibidColumns, 100, 5000, 100, false, false};
// HiBid matches the photo files to lots by their names.
constexpr Format kHibid{"HiBid", {}, kHibidColumns, 50, 0, 0, false, false};

}  // namespace

const Format& format_of(Target target) {
  switch (target) {
    case Target::Whatnot: return kWhatnot;
    case Target::Ebay: return kEbay;
    case Target::Proxibid: return kProxibid;
    case Target::Hibid: return kHibid;
  }
  return kWhatnot;
}

std::pair<std::string_view, std::string_view> whatnot_category(std::string_view category) {
  const auto split = category.find('>');
  if (split == std::string_view::npos) return {domain::trim(category), {}};
  return {domain::trim(category.substr(0, split)), domain::trim(category.substr(split + 1))};
}

}  // namespace gavelry::api::listing
