// The platforms' bulk listing files: each header to the byte, tricky text
// read back cell by cell with the project's own CSV reader, the money and
// quantity each platform wants, every rule of check(), and the lot numbers
// and photo names.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/listing_files.hpp"
#include "codecs/csv_reader.hpp"
#include "codecs/formula_guard.hpp"

namespace gavelry::api::listing {

// GoogleTest finds this by the argument's namespace, which is why it stands outside the unnamed
// one below. A failed comparison then shows the lot's zero-based index, or "settings" for a fault
// that belongs to no lot.
void PrintTo(const Fault& f, std::ostream* out) {
  *out << "{" << (f.lot ? std::to_string(*f.lot) : "settings") << ", " << f.field << ", " << f.message << "}";
}

namespace {

using codecs::CsvTable;
using codecs::read_csv;
using codecs::unguard_formula;

// ALotEveryPlatformTakes walks this list, so a new platform has to be added here as well as to the
// switches below.
constexpr Target kTargets[] = {Target::Whatnot, Target::Ebay, Target::Proxibid, Target::Hibid};

// Labels the traces of the table-driven tests. The switch has no default, so a compiler that warns
// about unhandled enumerators can point out a new platform; the "?" is reached only by a value
// outside those listed.
std::string name_of(Target target) {
  switch (target) {
    case Target::Whatnot: return "Whatnot";
    case Target::Ebay: return "Ebay";
    case Target::Proxibid: return "Proxibid";
    case Target::Hibid: return "Hibid";
  }
  return "?";
}

// A lot every platform takes, with that platform's own entry of it.
ExportLot lot_for(Target target) {
  ExportLot lot;
  lot.lot_id = "AL-20261215-0007";
  lot.title = "Silver dollar, 1921";
  lot.description = "Morgan dollar.\nLight wear.";
  // Twenty whole dollars: Whatnot refuses cents in a price, and eBay's buy-now limit is worked out
  // from this amount in the rule cases below.
  lot.starting_price = 2000;
  // Digits only, because Proxibid and HiBid refuse dashes. The leading zeros would be lost if a
  // step treated the number as an integer.
  lot.lot_number = "00127";
  lot.photo_count = 2;
  // Fills in only what the platform asks for. eBay takes numeric codes for category and condition
  // where the others take words, and Proxibid's file has no column for either.
  switch (target) {
    case Target::Whatnot:
      lot.category = "Coins & Money > US Coins";
      lot.condition = "Used";
      lot.shipping_profile = "0-1 oz";
      break;
    case Target::Ebay:
      lot.category = "39464";
      lot.condition = "3000";
      break;
    case Target::Proxibid: break;
    case Target::Hibid:
      lot.category = "Coins";
      lot.condition = "Good";
      break;
  }
  return lot;
}

// The smallest settings that suit all four platforms: eBay insists on a location and an https
// photo address. Other cells come from the defaults of ExportSettings, such as the seven-day
// duration and three dispatch days expected below.
ExportSettings settings() {
  ExportSettings s;
  s.photo_base_url = "https://photos.example.com/lots/";
  s.ebay.location = "Austin, TX";
  return s;
}

// The file's records from the header on, each as header -> cell.
std::vector<std::map<std::string, std::string>> rows_of(Target target, const std::string& file) {
  // Reads with the project's own CSV reader, so quotes, commas and line breaks inside a cell are
  // undone before comparing. Rows are keyed by column name, which lets the tests name a cell
  // without knowing its position.
  const CsvTable table = read_csv(file);
  EXPECT_FALSE(table.fault) << table.fault->message;
  // eBay's file opens with an Info line, so its column names are in the second record.
  const std::size_t header = target == Target::Ebay ? 1 : 0;
  std::vector<std::map<std::string, std::string>> rows;
  // A file with no record after the header gives no rows, and one without the header must not be
  // indexed below.
  if (table.records.size() <= header) return rows;
  const auto& names = table.records[header].cells;
  for (std::size_t r = header + 1; r < table.records.size(); ++r) {
    const auto& cells = table.records[r].cells;
    EXPECT_EQ(cells.size(), names.size()) << "record " << r;
    auto& row = rows.emplace_back();
    // Bounded by both lengths: a row of the wrong width has already been reported above, and the
    // loop must not read past the shorter side.
    for (std::size_t c = 0; c < cells.size() && c < names.size(); ++c) row[names[c]] = cells[c];
  }
  return rows;
}

using Cells = std::vector<std::pair<std::string, std::string>>;

// Checks only the columns named in the list, so a case can state just the cells it is about. The
// fatal assertion on a missing column leaves this helper, not the test that called it.
void expect_cells(const std::map<std::string, std::string>& row, const Cells& expected) {
  for (const auto& [header, cell] : expected) {
    const auto found = row.find(header);
    ASSERT_NE(found, row.end()) << "no column " << header;
    EXPECT_EQ(found->second, cell) << header;
  }
}

TEST(ListingHeader, EachPlatformsFirstLinesToTheByte) {
  const struct {
    Target target;
    std::string head;
  } cases[] = {
      {Target::Whatnot,
       "Category,Sub Category,Title,Description,Quantity,Type,Price,Shipping Profile,Offerable,Hazmat,Condition,"
       "Cost Per Item,SKU,Image URL 1,Image URL 2,Image URL 3,Image URL 4,Image URL 5,Image URL 6,Image URL 7,"
       "Image URL 8\r\n"},
      {Target::Ebay,
       "Info,Version=1.0.0,Template=fx_category_template_EBAY_US\r\n"
       "*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8),CustomLabel,*Category,*Title,"
       "*ConditionID,PicURL,*Description,*Format,*Duration,*StartPrice,BuyItNowPrice,*Quantity,*Location,"
       "*DispatchTimeMax,ShippingProfileName,ReturnProfileName,PaymentProfileName\r\n"},
      {Target::Proxibid, "Lot Number,Lot Title,Lot Description,Quantity,Lot Type\r\n"},
      {Target::Hibid,
       "Lot Number,Lead,Description,Quantity,Category,Condition,Low Estimate,High Estimate,Starting Bid,Reserve\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.target));
    // Without lots, the file must be exactly its head, with CRLF line ends and nothing after them.
    EXPECT_EQ(file(c.target, {}, settings()), c.head);
    const std::string with_lot = file(c.target, {lot_for(c.target)}, settings());
    EXPECT_EQ(with_lot.substr(0, c.head.size()), c.head);  // no byte-order mark before it
  }
}

// Text a spreadsheet or a CSV parser could mangle, read back cell by cell.
TEST(ListingFile, TrickyTextSurvivesTheRoundTrip) {
  const std::string title = "=Vase, \"Blue\" \xC3\xA9 \xF0\x9F\x8F\xBA";  // formula start, comma, quote, é, emoji
  // Holds markup, quotes and a CRLF. eBay's description is HTML, so there the markup is escaped
  // and the line break becomes <br>; the other three files keep the text as it is.
  const std::string description = "Tom & Jerry <b>\"mint\"</b>\r\nsecond line \xC3\xA9 \xF0\x9F\x8F\xBA";
  // Each list names every column of its platform, including those expected to be empty, because
  // the size of the row is compared with the size of the list. The apostrophe before the title is
  // the formula guard's answer to the leading equals sign.
  const struct {
    Target target;
    Cells cells;
  } cases[] = {
      {Target::Whatnot,
       {{"Category", "Coins & Money"}, {"Sub Category", "US Coins"}, {"Title", "'" + title},
        {"Description", description}, {"Quantity", "1"}, {"Type", "Auction"}, {"Price", "20"},
        {"Shipping Profile", "0-1 oz"}, {"Offerable", "FALSE"}, {"Hazmat", "Not Hazmat"}, {"Condition", "Used"},
        {"Cost Per Item", ""}, {"SKU", "00127"}, {"Image URL 1", "https://photos.example.com/lots/00127-1.jpg"},
        {"Image URL 2", "https://photos.example.com/lots/00127-2.jpg"}, {"Image URL 3", ""}, {"Image URL 4", ""},
        {"Image URL 5", ""}, {"Image URL 6", ""}, {"Image URL 7", ""}, {"Image URL 8", ""}}},
      {Target::Ebay,
       {{"*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8)", "Add"}, {"CustomLabel", "00127"},
        {"*Category", "39464"}, {"*Title", "'" + title}, {"*ConditionID", "3000"},
        {"PicURL", "https://photos.example.com/lots/00127-1.jpg|https://photos.example.com/lots/00127-2.jpg"},
        {"*Description",
         "Tom &amp; Jerry &lt;b&gt;&quot;mint&quot;&lt;/b&gt;<br>second line \xC3\xA9 \xF0\x9F\x8F\xBA"},
        {"*Format", "Auction"}, {"*Duration", "Days_7"}, {"*StartPrice", "20.00"}, {"BuyItNowPrice", ""},
        {"*Quantity", "1"}, {"*Location", "Austin, TX"}, {"*DispatchTimeMax", "3"}, {"ShippingProfileName", ""},
        {"ReturnProfileName", ""}, {"PaymentProfileName", ""}}},
      {Target::Proxibid,
       {{"Lot Number", "00127"}, {"Lot Title", "'" + title}, {"Lot Description", description}, {"Quantity", "1"},
        {"Lot Type", "1"}}},
      {Target::Hibid,
       {{"Lot Number", "00127"}, {"Lead", "'" + title}, {"Description", description}, {"Quantity", "1"},
        {"Category", "Coins"}, {"Condition", "Good"}, {"Low Estimate", ""}, {"High Estimate", ""},
        {"Starting Bid", "20.00"}, {"Reserve", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.target));
    ExportLot tricky = lot_for(c.target);
    tricky.title = title;
    tricky.description = description;
    ExportLot next = lot_for(c.target);
    // Both lots start with the same number, and check() would report the repeat. The second number
    // also shows below that the rows keep the order of the lots.
    next.lot_number = "00128";
    // The text must be accepted before its cells are compared, so a refused lot cannot pass for a
    // tested one.
    ASSERT_EQ(check(c.target, {tricky, next}, settings()), std::vector<Fault>{});

    const auto rows = rows_of(c.target, file(c.target, {tricky, next}, settings()));
    ASSERT_EQ(rows.size(), 2u);
    expect_cells(rows[0], c.cells);
    EXPECT_EQ(rows[0].size(), c.cells.size()) << "a column the table above does not name";
    // The lots in order, each under its own number; the guard's apostrophe
    // the only change to the title.
    const auto number_cell = std::find_if(c.cells.begin(), c.cells.end(),
                                          [](const auto& cell) { return cell.second == "00127"; });
    // The column is found by its value because each platform names it differently: SKU,
    // CustomLabel or Lot Number. Photo addresses contain the number but do not equal it.
    ASSERT_NE(number_cell, c.cells.end());
    EXPECT_EQ(rows[1].at(number_cell->first), "00128");
    const auto title_cell = std::find_if(c.cells.begin(), c.cells.end(),
                                         [&](const auto& cell) { return cell.second == "'" + title; });
    ASSERT_NE(title_cell, c.cells.end());
    // Taking the guard off must give back the very title that went in.
    EXPECT_EQ(unguard_formula(rows[0].at(title_cell->first)), title);
    // This title starts with a letter, so it must come through without an apostrophe.
    EXPECT_EQ(rows[1].at(title_cell->first), next.title);
  }
}

// 81 characters: over Whatnot's and eBay's limit, inside Proxibid's.
TEST(ListingFile, TitleOverEightyGoesOnlyToProxibid) {
  // HiBid refuses it as well, its limit being 50. Proxibid's limit is 100.
  const std::string title(81, 't');
  const struct {
    Target target;
    bool taken;
  } cases[] = {{Target::Whatnot, false}, {Target::Ebay, false}, {Target::Proxibid, true}, {Target::Hibid, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.target));
    ExportLot lot = lot_for(c.target);
    lot.title = title;
    const auto faults = check(c.target, {lot}, settings());
    // For a platform that refuses the title, the single fault is the whole result; no file is
    // built from a lot that failed.
    if (!c.taken) {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0].field, "title");
      continue;
    }
    EXPECT_EQ(faults, std::vector<Fault>{});
    const auto rows = rows_of(c.target, file(c.target, {lot}, settings()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Lot Title"), title);
  }
}

// Per-unit and whole-lot money, quantities, listing types and the settings
// each platform's cells take.
TEST(ListingFile, MoneyQuantityAndSettingsCells) {
  // Each case changes a fresh lot and fresh settings, then names only the cells that the change
  // should affect. In the Proxibid case, a quantity of three turns the lot type from the 1 seen in
  // the round trip to 2.
  const struct {
    std::string name;
    Target target;
    std::function<void(ExportLot&, ExportSettings&)> change;
    Cells cells;
  } cases[] = {
      {"whatnot buy it now", Target::Whatnot,
       [](ExportLot& l, ExportSettings&) {
         // A buy-now price is already the price of one unit, so 4500 cents stay 45 and are not
         // divided by the five units.
         l.listing_type = ListingType::BuyNow;
         l.buy_now_price = 4500;
         l.quantity = 5;
       },
       {{"Type", "Buy it Now"}, {"Price", "45"}, {"Quantity", "5"}, {"Offerable", "FALSE"}}},
      {"whatnot auctions a quantity unit by unit", Target::Whatnot,
       [](ExportLot& l, ExportSettings&) {
         // A starting price covers the whole lot while Whatnot's column wants one unit: 4000 cents
         // over 4 units are 1000 cents, written as 10.
         l.quantity = 4;
         l.starting_price = 4000;
       },
       {{"Type", "Auction"}, {"Price", "10"}, {"Quantity", "4"}}},
      {"whatnot settings' defaults", Target::Whatnot,
       [](ExportLot& l, ExportSettings& s) {
         // With no profile of its own, the lot takes the one from the settings.
         l.shipping_profile.reset();
         s.whatnot.shipping_profile = "1-2 lbs";
         s.whatnot.hazmat = "Hazmat - Lithium Battery";
         s.photo_base_url = "https://photos.example.com/lots";  // no final slash
         // More photos than the file's eight image columns: the last column still holds photo 8,
         // and photos 9 to 11 have no column.
         l.photo_count = 11;
       },
       {{"Shipping Profile", "1-2 lbs"}, {"Hazmat", "Hazmat - Lithium Battery"},
        {"Image URL 1", "https://photos.example.com/lots/00127-1.jpg"},
        {"Image URL 8", "https://photos.example.com/lots/00127-8.jpg"}}},
      {"ebay fixed price", Target::Ebay,
       [](ExportLot& l, ExportSettings&) {
         // At a fixed price the buy-now amount goes into the start price column and its own column
         // stays empty. The duration is GTC, not the auction duration from the settings.
         l.listing_type = ListingType::BuyNow;
         l.buy_now_price = 1999;
         l.quantity = 5;
       },
       {{"*Format", "FixedPrice"}, {"*Duration", "GTC"}, {"*StartPrice", "19.99"}, {"BuyItNowPrice", ""},
        {"*Quantity", "5"}}},
      {"ebay auction with buy it now and settings", Target::Ebay,
       [](ExportLot& l, ExportSettings& s) {
         l.starting_price = 1005;
         // An auction may offer both prices when buy-now is at least 30% over the start: 130% of
         // 1005 cents is 1306.5, and 4000 is above it.
         l.buy_now_price = 4000;
         s.ebay.duration = "Days_10";
         // Zero is a real choice, same-day dispatch, and must be written as 0, not replaced by the
         // default of 3.
         s.ebay.dispatch_time_max = 0;
         s.ebay.shipping_profile = "Ground";
         s.ebay.return_profile = "30 days";
         s.ebay.payment_profile = "Managed";
       },
       {{"*Format", "Auction"}, {"*Duration", "Days_10"}, {"*StartPrice", "10.05"}, {"BuyItNowPrice", "40.00"},
        {"*DispatchTimeMax", "0"}, {"ShippingProfileName", "Ground"}, {"ReturnProfileName", "30 days"},
        {"PaymentProfileName", "Managed"}}},
      {"proxibid times the money", Target::Proxibid, [](ExportLot& l, ExportSettings&) { l.quantity = 3; },
       {{"Quantity", "3"}, {"Lot Type", "2"}}},
      {"hibid each unit's start, the whole lot's reserve", Target::Hibid,
       [](ExportLot& l, ExportSettings&) {
         l.quantity = 4;
         // HiBid's starting bid is per unit, 1000 cents over 4 giving 2.50, but its reserve is for
         // the whole lot, so 12345 cents stay 123.45.
         l.starting_price = 1000;
         l.reserve_price = 12345;
       },
       {{"Quantity", "4"}, {"Starting Bid", "2.50"}, {"Reserve", "123.45"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExportLot lot = lot_for(c.target);
    ExportSettings s = settings();
    c.change(lot, s);
    // Stops the case if the changed lot is refused, so the cells below come from input the
    // exporter accepts.
    ASSERT_EQ(check(c.target, {lot}, s), std::vector<Fault>{});
    const auto rows = rows_of(c.target, file(c.target, {lot}, s));
    ASSERT_EQ(rows.size(), 1u);
    expect_cells(rows[0], c.cells);
  }
}

// ---- check() ------------------------------------------------------------------

struct RuleCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  std::string name;
  Target target;
  // Applied to a lot and settings that pass check() untouched, so a fault found afterwards comes
  // from this change alone.
  std::function<void(ExportLot&, ExportSettings&)> change;
  std::string field;     // the one fault's field; empty when the change is allowed
  bool setting = false;  // a fault of the settings, not of the lot
  std::string says = {};  // a part of the message: the limit or an allowed value
};

// Shows the case by its name; without this GoogleTest would print the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// Adds no state: each case builds its lot and settings inside the test body.
class ListingCheck : public ::testing::TestWithParam<RuleCase> {};

// Runs a case by breaking one thing in an accepted lot and comparing what check() returns. The
// field, the owner of the fault and a part of the message are compared, so the wording may change
// around the part named in the case.
TEST_P(ListingCheck, OneRuleOneFault) {
  const RuleCase& c = GetParam();
  ExportLot lot = lot_for(c.target);
  ExportSettings s = settings();
  c.change(lot, s);
  const auto faults = check(c.target, {lot}, s);
  if (c.field.empty()) {
    EXPECT_EQ(faults, std::vector<Fault>{});
    return;
  }
  // Exactly one fault: a rule that sets off a second complaint about the same mistake fails here.
  // The assertion also guards the indexing below.
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].field, c.field);
  // A settings fault carries no lot; a lot's fault carries its index, which is 0 for the only lot
  // passed in.
  EXPECT_EQ(faults[0].lot, c.setting ? std::nullopt : std::optional<std::size_t>(0));
  EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << faults[0].message;
}

using L = ExportLot;
using S = ExportSettings;
// Built in a loop because the string constructor can repeat only a single byte. A check that
// counted bytes would see 160 and refuse a title that is within the limit of 80.
const std::string k80e = [] {
  std::string s;
  for (int i = 0; i < 80; ++i) s += "\xC3\xA9";  // 160 bytes, 80 characters
  return s;
}();

// Many rules come in pairs on both sides of a limit, such as Proxibid titles of 100 and 101
// characters. eBay's buy-now price must reach 130% of the start: 2000 cents need 2600, so 2599 is
// refused. A reserve of zero counts as no reserve. When a limit changes, both cases of its pair
// need to move. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListingCheck,
    ::testing::Values(
        // Titles, counted in characters.
        RuleCase{"whatnot_blank_title", Target::Whatnot, [](L& l, S&) { l.title = "  "; }, "title", false, "blank"},
        RuleCase{"whatnot_81_chars", Target::Whatnot, [](L& l, S&) { l.title = std::string(81, 'a'); }, "title",
                 false, "80"},
        RuleCase{"whatnot_80_two_byte_chars", Target::Whatnot, [](L& l, S&) { l.title = k80e; }, ""},
        RuleCase{"ebay_81_chars", Target::Ebay, [](L& l, S&) { l.title = k80e + "a"; }, "title", false, "80"},
        RuleCase{"proxibid_100_chars", Target::Proxibid, [](L& l, S&) { l.title = std::string(100, 'a'); }, ""},
        RuleCase{"proxibid_101_chars", Target::Proxibid, [](L& l, S&) { l.title = std::string(101, 'a'); },
                 "title", false, "100"},
        RuleCase{"hibid_51_char_lead", Target::Hibid, [](L& l, S&) { l.title = std::string(51, 'a'); }, "title",
                 false, "50"},
        RuleCase{"broken_utf8_title", Target::Hibid, [](L& l, S&) { l.title = "Vase \xC3"; }, "title", false,
                 "UTF-8"},
        RuleCase{"proxibid_description_5001", Target::Proxibid,
                 [](L& l, S&) { l.description = std::string(5001, 'd'); }, "description", false, "5000"},
        RuleCase{"ebay_needs_a_description", Target::Ebay, [](L& l, S&) { l.description.reset(); }, "description"},
        // Lot numbers.
        RuleCase{"missing_lot_number", Target::Whatnot, [](L& l, S&) { l.lot_number.clear(); }, "lotNumber"},
        RuleCase{"slash", Target::Whatnot, [](L& l, S&) { l.lot_number = "12/3"; }, "lotNumber", false, "/"},
        RuleCase{"backslash", Target::Ebay, [](L& l, S&) { l.lot_number = "12\\3"; }, "lotNumber"},
        RuleCase{"control_character", Target::Hibid, [](L& l, S&) { l.lot_number = "12\t3"; }, "lotNumber"},
        RuleCase{"leading_space", Target::Proxibid, [](L& l, S&) { l.lot_number = " 123"; }, "lotNumber"},
        RuleCase{"trailing_space", Target::Whatnot, [](L& l, S&) { l.lot_number = "123 "; }, "lotNumber"},
        RuleCase{"formula_start", Target::Whatnot, [](L& l, S&) { l.lot_number = "=1+1"; }, "lotNumber"},
        RuleCase{"whatnot_keeps_dashes", Target::Whatnot, [](L& l, S&) { l.lot_number = "AL-20261215-0007"; }, ""},
        RuleCase{"proxibid_dash", Target::Proxibid, [](L& l, S&) { l.lot_number = "AL-0007"; }, "lotNumber",
                 false, "letters and digits"},
        RuleCase{"proxibid_period", Target::Proxibid, [](L& l, S&) { l.lot_number = "12.5"; }, "lotNumber"},
        RuleCase{"proxibid_underscore", Target::Proxibid, [](L& l, S&) { l.lot_number = "12_5"; }, "lotNumber"},
        RuleCase{"proxibid_alpha_lot", Target::Proxibid, [](L& l, S&) { l.lot_number = "12A"; }, ""},
        RuleCase{"hibid_dash", Target::Hibid, [](L& l, S&) { l.lot_number = "12-1"; }, "lotNumber", false, "-"},
        RuleCase{"hibid_alpha_lot", Target::Hibid, [](L& l, S&) { l.lot_number = "12A"; }, ""},
        RuleCase{"ebay_custom_label_51", Target::Ebay, [](L& l, S&) { l.lot_number = std::string(51, '7'); },
                 "lotNumber", false, "50"},
        // Money.
        RuleCase{"whatnot_cents", Target::Whatnot, [](L& l, S&) { l.starting_price = 1250; }, "startingPrice",
                 false, "whole dollars"},
        RuleCase{"whatnot_zero", Target::Whatnot, [](L& l, S&) { l.starting_price = 0; }, "startingPrice"},
        RuleCase{"whatnot_unit_not_whole_dollars", Target::Whatnot,
                 [](L& l, S&) {
                   l.quantity = 3;
                   // 2000 cents over 3 units are 666.67 each, not whole dollars. The total alone
                   // would pass, so the message has to mention the units.
                   l.starting_price = 2000;
                 },
                 "startingPrice", false, "3 units"},
        RuleCase{"whatnot_buy_now_missing", Target::Whatnot,
                 [](L& l, S&) { l.listing_type = ListingType::BuyNow; }, "buyNowPrice"},
        RuleCase{"whatnot_buy_now_cents", Target::Whatnot,
                 [](L& l, S&) {
                   l.listing_type = ListingType::BuyNow;
                   l.buy_now_price = 1250;
                   // One cent would break the whole-dollar rule for an auction. Here it must not
                   // add a second fault, since only the buy-now price counts.
                   l.starting_price = 1;  // not Whatnot's price for Buy it Now
                 },
                 "buyNowPrice", false, "whole dollars"},
        RuleCase{"ebay_start_zero", Target::Ebay, [](L& l, S&) { l.starting_price = 0; }, "startingPrice"},
        RuleCase{"ebay_buy_now_under_130_percent", Target::Ebay, [](L& l, S&) { l.buy_now_price = 2599; },
                 "buyNowPrice", false, "30%"},
        RuleCase{"ebay_buy_now_130_percent", Target::Ebay, [](L& l, S&) { l.buy_now_price = 2600; }, ""},
        RuleCase{"ebay_fixed_price_missing", Target::Ebay, [](L& l, S&) { l.listing_type = ListingType::BuyNow; },
                 "buyNowPrice"},
        RuleCase{"hibid_start_not_whole_cents_per_unit", Target::Hibid,
                 [](L& l, S&) {
                   l.quantity = 3;
                   // 1000 cents over 3 units are 333.33 each, and HiBid's column holds whole
                   // cents. Over 4 units the same price passes, at 250 each.
                   l.starting_price = 1000;
                 },
                 "startingPrice", false, "3 units"},
        RuleCase{"hibid_no_buy_now", Target::Hibid,
                 [](L& l, S&) {
                   l.listing_type = ListingType::BuyNow;
                   // The price is given, so the fault can only be about the type of listing and
                   // not about a missing amount.
                   l.buy_now_price = 5000;
                 },
                 "listingType"},
        RuleCase{"negative_start", Target::Proxibid, [](L& l, S&) { l.starting_price = -1; }, "startingPrice"},
        // Quantities.
        RuleCase{"quantity_zero", Target::Proxibid, [](L& l, S&) { l.quantity = 0; }, "quantity", false, "1"},
        RuleCase{"ebay_auction_of_two", Target::Ebay, [](L& l, S&) { l.quantity = 2; }, "quantity", false, "1"},
        RuleCase{"ebay_fixed_price_of_two", Target::Ebay,
                 [](L& l, S&) {
                   l.listing_type = ListingType::BuyNow;
                   // Below the 2000-cent start and still accepted: the 30% margin applies to
                   // auctions that also offer buy-now. Two units are fine here too, where an
                   // auction of two is refused.
                   l.buy_now_price = 1500;
                   l.quantity = 2;
                 },
                 ""},
        // Categories, conditions, shipping.
        RuleCase{"whatnot_no_category", Target::Whatnot, [](L& l, S&) { l.category.reset(); }, "category"},
        RuleCase{"whatnot_no_sub_category", Target::Whatnot, [](L& l, S&) { l.category = "Coins & Money"; },
                 "category", false, "Category > Sub Category"},
        RuleCase{"whatnot_no_shipping_profile", Target::Whatnot, [](L& l, S&) { l.shipping_profile.reset(); },
                 "shippingProfile"},
        RuleCase{"whatnot_shipping_from_settings", Target::Whatnot,
                 [](L& l, S& s) {
                   l.shipping_profile.reset();
                   // The lot's own profile is gone, and the one in the settings is enough to
                   // satisfy the rule.
                   s.whatnot.shipping_profile = "1-3 oz";
                 },
                 ""},
        RuleCase{"whatnot_unknown_hazmat", Target::Whatnot, [](L&, S& s) { s.whatnot.hazmat = "No"; },
                 "whatnot.hazmat", true, "Not Hazmat"},
        RuleCase{"ebay_no_category", Target::Ebay, [](L& l, S&) { l.category.reset(); }, "category"},
        RuleCase{"ebay_category_name", Target::Ebay, [](L& l, S&) { l.category = "Coins"; }, "category", false,
                 "numeric"},
        RuleCase{"ebay_no_condition", Target::Ebay, [](L& l, S&) { l.condition.reset(); }, "condition"},
        RuleCase{"ebay_condition_name", Target::Ebay, [](L& l, S&) { l.condition = "Used"; }, "condition", false,
                 "ConditionID"},
        RuleCase{"ebay_no_location", Target::Ebay, [](L&, S& s) { s.ebay.location.reset(); }, "ebay.location",
                 true},
        RuleCase{"ebay_unknown_duration", Target::Ebay, [](L&, S& s) { s.ebay.duration = "Days_2"; },
                 "ebay.duration", true, "Days_7"},
        RuleCase{"ebay_dispatch_31_days", Target::Ebay, [](L&, S& s) { s.ebay.dispatch_time_max = 31; },
                 "ebay.dispatchTimeMax", true, "30"},
        // A reserve only HiBid's file carries.
        RuleCase{"whatnot_reserve", Target::Whatnot, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice"},
        RuleCase{"ebay_reserve", Target::Ebay, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice", false,
                 "set the reserve on eBay"},
        RuleCase{"proxibid_reserve", Target::Proxibid, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice"},
        RuleCase{"hibid_reserve", Target::Hibid, [](L& l, S&) { l.reserve_price = 5000; }, ""},
        RuleCase{"whatnot_zero_reserve", Target::Whatnot, [](L& l, S&) { l.reserve_price = 0; }, ""},
        // Photos.
        // Whatnot makes every row a draft, which takes its photos there.
        RuleCase{"whatnot_no_photo", Target::Whatnot, [](L& l, S&) { l.photo_count = 0; }, ""},
        RuleCase{"whatnot_twelve_photos", Target::Whatnot, [](L& l, S&) { l.photo_count = 12; }, ""},
        RuleCase{"ebay_no_photo", Target::Ebay, [](L& l, S&) { l.photo_count = 0; }, "photos"},
        RuleCase{"whatnot_no_base_url", Target::Whatnot, [](L&, S& s) { s.photo_base_url.reset(); }, ""},
        RuleCase{"ebay_no_base_url", Target::Ebay, [](L&, S& s) { s.photo_base_url.reset(); }, "photoBaseUrl",
                 true},
        RuleCase{"ebay_http_base_url", Target::Ebay, [](L&, S& s) { s.photo_base_url = "http://x.example/"; },
                 "photoBaseUrl", true, "https://"},
        RuleCase{"hibid_needs_no_photo", Target::Hibid,
                 [](L& l, S& s) {
                   l.photo_count = 0;
                   // HiBid's file has no image column, so neither photos nor an address for them
                   // is required.
                   s.photo_base_url.reset();
                 },
                 ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// A file that would link its photos without a base URL says so, and only then.
TEST(ListingNotices, AnEmptyImageColumnIsNoticedNotRefused) {
  ExportSettings no_base = settings();
  no_base.photo_base_url.reset();
  ExportLot with_photos = lot_for(Target::Whatnot);
  ExportLot without = with_photos;
  without.photo_count = 0;
  // The lot without photos comes first, so the search must look past it. The notice is about the
  // file as a whole and appears once, not once for each lot.
  const auto noticed = notices(Target::Whatnot, {without, with_photos}, no_base);
  ASSERT_EQ(noticed.size(), 1u);
  EXPECT_EQ(noticed[0].field, "photoBaseUrl");
  // The missing value is a setting, so the notice points at no lot.
  EXPECT_FALSE(noticed[0].lot.has_value());
  EXPECT_TRUE(notices(Target::Whatnot, {without}, no_base).empty()) << "no photo to lose";
  EXPECT_TRUE(notices(Target::Whatnot, {with_photos}, settings()).empty()) << "a base URL links them";
  EXPECT_TRUE(notices(Target::Hibid, {lot_for(Target::Hibid)}, no_base).empty()) << "HiBid takes the files by name";
  EXPECT_TRUE(notices(Target::Ebay, {lot_for(Target::Ebay)}, no_base).empty()) << "for eBay it is a fault";
}

TEST(ListingCheckAll, ALotEveryPlatformTakes) {
  // Confirms the starting point the rule cases rely on: if one of these lots had a fault of its
  // own, their counts of one would mean nothing.
  for (const Target target : kTargets) {
    EXPECT_EQ(check(target, {lot_for(target)}, settings()), std::vector<Fault>{}) << name_of(target);
  }
}

TEST(ListingCheckAll, EveryFaultOfEveryLotInOrder) {
  ExportLot first = lot_for(Target::Ebay);
  ExportLot second = lot_for(Target::Ebay);
  // Its own number keeps this lot out of the repeat between the first and the third.
  second.lot_number = "00128";
  second.title.clear();
  second.photo_count = 0;
  ExportLot third = lot_for(Target::Ebay);
  // A different id lets the messages below show which lot each repeat points to.
  third.lot_id = "AL-20261215-0009";
  third.quantity = 0;  // and the first lot's number
  ExportSettings s = settings();
  s.ebay.location.reset();

  const auto faults = check(Target::Ebay, {first, second, third}, s);
  std::vector<std::pair<std::optional<std::size_t>, std::string>> found;
  // Keeps the lot and the field and drops the message, so the order can be compared without fixing
  // the wording.
  for (const Fault& f : faults) found.emplace_back(f.lot, f.field);
  // Settings come first, then the lots in the order given. Within the third lot, its own quantity
  // fault stands before the repeated number, and both lots that share the number are reported, not
  // only the later one.
  const std::vector<std::pair<std::optional<std::size_t>, std::string>> expected = {
      {std::nullopt, "ebay.location"}, {0, "lotNumber"}, {1, "title"},
      {1, "photos"},                   {2, "quantity"},  {2, "lotNumber"}};
  EXPECT_EQ(found, expected) << ::testing::PrintToString(faults);
  // Each repeated number names the other lot that has it.
  ASSERT_EQ(faults.size(), expected.size());
  // The first lot's message names the third lot, and the third lot's names the first.
  EXPECT_NE(faults[1].message.find("AL-20261215-0009"), std::string::npos) << faults[1].message;
  EXPECT_NE(faults[5].message.find("AL-20261215-0007"), std::string::npos) << faults[5].message;
}

// Photo files do not tell 12a from 12A apart on every desktop.
TEST(ListingCheckAll, RepeatedNumbersIgnoreCase) {
  ExportLot upper = lot_for(Target::Proxibid);
  // Proxibid takes letters in lot numbers, so the repeat is the only fault either lot can have.
  upper.lot_number = "12A";
  ExportLot lower = upper;
  lower.lot_number = "12a";
  const auto faults = check(Target::Proxibid, {upper, lower}, settings());
  // One fault for each of the two lots, though the numbers differ as plain text.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].field, "lotNumber");
  EXPECT_EQ(faults[1].field, "lotNumber");
}

// ---- lot numbers and photos --------------------------------------------------

TEST(ListingLotNumber, ProposalsKeepOrTakeDigits) {
  // Whatnot and eBay keep the id as it is. Proxibid and HiBid refuse dashes, so the letters and
  // dashes are dropped and the digits joined: "AL-20261215-0007" becomes "202612150007".
  const struct {
    Target target;
    std::string lot_id, proposed;
  } cases[] = {
      {Target::Whatnot, "AL-20261215-0007", "AL-20261215-0007"},
      {Target::Ebay, "AL-20261215-0007", "AL-20261215-0007"},
      {Target::Proxibid, "AL-20261215-0007", "202612150007"},
      {Target::Hibid, "AL-20261215-0007", "202612150007"},
      {Target::Hibid, "AL-20260101-0100", "202601010100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.target) + " " + c.lot_id);
    EXPECT_EQ(propose_lot_number(c.target, c.lot_id), c.proposed);
    // A proposal is always one the platform takes.
    ExportLot lot = lot_for(c.target);
    // Feeds the proposal back through check(), so a rule on lot numbers that is tightened without
    // changing the proposals fails here.
    lot.lot_number = propose_lot_number(c.target, c.lot_id);
    EXPECT_EQ(check(c.target, {lot}, settings()), std::vector<Fault>{});
  }
}

TEST(ListingPhotos, NamesUpToWhatTheFileCarries) {
  // Whatnot's names stop at 8, eBay's at 24 and Proxibid's at 100, while all 30 of HiBid's are
  // named. A count of zero or below gives no names instead of a huge unsigned size.
  const struct {
    Target target;
    int photos;
    std::size_t named;
  } cases[] = {
      {Target::Whatnot, 12, 8}, {Target::Ebay, 30, 24},  {Target::Proxibid, 120, 100},
      {Target::Hibid, 30, 30},  {Target::Whatnot, 0, 0}, {Target::Hibid, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.target) + " " + std::to_string(c.photos));
    ExportLot lot = lot_for(c.target);
    lot.lot_number = "0042";
    lot.photo_count = c.photos;
    const auto names = photo_names(c.target, lot);
    ASSERT_EQ(names.size(), c.named);
    // Photos are numbered from 1 while the vector starts at 0, so the first entry is "0042-1.jpg".
    for (std::size_t n = 1; n <= names.size(); ++n) EXPECT_EQ(names[n - 1], "0042-" + std::to_string(n) + ".jpg");
  }
}

TEST(ListingPhotos, UrlsEndWithTheNamesEncoded) {
  const struct {
    // A missing final slash is added and an existing one is not doubled. The lot number is
    // percent-encoded byte by byte: the space becomes %20 and the two bytes of the accented letter
    // %C3%A9.
    std::string base, lot_number, first_url;
  } cases[] = {
      {"https://cdn.example.com/p/", "0042", "https://cdn.example.com/p/0042-1.jpg"},
      {"https://cdn.example.com/p", "0042", "https://cdn.example.com/p/0042-1.jpg"},
      {"https://cdn.example.com/", "Lot 7 \xC3\xA9", "https://cdn.example.com/Lot%207%20%C3%A9-1.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base + " " + c.lot_number);
    ExportLot lot = lot_for(Target::Whatnot);
    lot.lot_number = c.lot_number;
    ExportSettings s = settings();
    s.photo_base_url = c.base;
    const auto urls = photo_urls(Target::Whatnot, lot, s);
    // One address for each of the lot's two photos, both under Whatnot's limit of eight.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], c.first_url);
  }
  ExportSettings none = settings();
  none.photo_base_url.reset();
  // Without a base address the list is empty, not a list of bare file names. This is the case that
  // notices() reports for Whatnot and check() refuses for eBay.
  EXPECT_TRUE(photo_urls(Target::Whatnot, lot_for(Target::Whatnot), none).empty());
}

}  // namespace
}  // namespace gavelry::api::listing
