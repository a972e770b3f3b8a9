// What each platform refuses and what it only warns of: one table of cases,
// each changing one thing of a lot every platform takes, the settings an
// export needs, and naming the one fault (or warning) it must bring. The
// limits and value lists come from the platforms' templates and help pages
// (see listing_file_test.cpp for the layouts).

#include <functional>

#include "listing_fixture.hpp"

namespace gavelry::platforms {
namespace {

using namespace testing_support;
using L = ListingRow;
using S = domain::Settings;

// Rows of the table fill this by position, so the order of the fields is part of every row: a new
// field goes last with a default, or the rows shift. A row that states part of the message must
// also write out the flag before it, which is why so many carry a bare false.
struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no spaces
  // or dashes; GoogleTest rejects a repeated or malformed name when it registers the tests.
  std::string name;
  const Marketplace* platform;
  // Gets the lot and the settings by reference and edits them in place. Both are built afresh for
  // each case, so no change leaks into the next one.
  std::function<void(L&, S&)> change;
  std::string field;     // the one fault's field; empty when the change is allowed
  bool setting = false;  // a fault of the settings, not of the lot
  // Left empty, it matches every message, since find("") returns 0. Such a row checks the field
  // and the lot only.
  std::string says = {};  // a part of the message: the limit or an allowed value
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// Holds no state of its own; it only binds the parameter type that TEST_P and the table below
// share.
class ListingCheck : public ::testing::TestWithParam<RuleCase> {};

// Starts from a lot and settings that bring no fault, applies the case's one change and runs check
// on that single lot. Whatever comes back is therefore due to the change. ALotEveryPlatformTakes
// guards that starting point: when it fails, failures here may have the same cause.
TEST_P(ListingCheck, OneRuleOneFault) {
  const RuleCase& c = GetParam();
  L lot = lot_for(*c.platform);
  S s = settings();
  // Runs after lot_for has filled in the platform's own values, so a case can also take away a
  // category, condition or shipping profile set there.
  c.change(lot, s);
  const auto faults = check(*c.platform, {lot}, s);
  // An allowed change must bring no fault at all, not merely none on the field it touched. The
  // return matters too, as there is no first fault to look at below.
  if (c.field.empty()) {
    EXPECT_EQ(faults, std::vector<Fault>{});
    return;
  }
  // Asserts rather than expects, because the lines below index the first fault. The exact count
  // also means that one bad value must not trip a second rule: a blank title, for example, is
  // reported once.
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].field, c.field);
  // A fault's lot is the index into the vector given to check, so with one lot it is 0; a fault of
  // the settings has none. The optional is spelled out because nullopt and a plain 0 have no
  // common type for the conditional.
  EXPECT_EQ(faults[0].lot, c.setting ? std::nullopt : std::optional<std::size_t>(0));
  EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << faults[0].message;
}

// The rows keep these pointers, not copies, so they refer to the same objects that the fixture's
// kAll lists.
const Marketplace* const W = &whatnot();
const Marketplace* const E = &ebay();
const Marketplace* const P = &proxibid();
const Marketplace* const H = &hibid();
// Tells a count of characters from a count of bytes: against a limit of 80 this title passes only
// if its 160 bytes are read as 80 characters. With one "a" more it is 81 characters, the smallest
// step over the limit.
const std::string k80e = [] {
  std::string s;
  for (int i = 0; i < 80; ++i) s += "\xC3\xA9";  // 160 bytes, 80 characters
  return s;
}();

// Many rules come as a pair on either side of a limit, the allowed value with an empty field.
// Proxibid takes 100 characters and refuses 101. eBay's Buy It Now is measured against the
// fixture's start of 2000 cents: 130 percent of it is 2600, so 2599 is refused and 2600 passes.
// When a limit changes, both rows of its pair move.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListingCheck,
    ::testing::Values(
        // Titles, counted in characters.
        RuleCase{"whatnot_blank_title", W, [](L& l, S&) { l.title = "  "; }, "title", false, "blank"},
        RuleCase{"whatnot_81_chars", W, [](L& l, S&) { l.title = std::string(81, 'a'); }, "title", false, "80"},
        RuleCase{"whatnot_80_two_byte_chars", W, [](L& l, S&) { l.title = k80e; }, ""},
        RuleCase{"ebay_81_chars", E, [](L& l, S&) { l.title = k80e + "a"; }, "title", false, "80"},
        RuleCase{"proxibid_100_chars", P, [](L& l, S&) { l.title = std::string(100, 'a'); }, ""},
        RuleCase{"proxibid_101_chars", P, [](L& l, S&) { l.title = std::string(101, 'a'); }, "title", false, "100"},
        RuleCase{"hibid_51_char_title", H, [](L& l, S&) { l.title = std::string(51, 'a'); }, "title", false, "50"},
        RuleCase{"broken_utf8_title", H, [](L& l, S&) { l.title = "Vase \xC3"; }, "title", false, "UTF-8"},
        RuleCase{"proxibid_description_5001", P, [](L& l, S&) { l.description = std::string(5001, 'd'); },
                 "description", false, "5000"},
        RuleCase{"ebay_needs_a_description", E, [](L& l, S&) { l.description.reset(); }, "description"},
        RuleCase{"formula_title_is_no_fault", W, [](L& l, S&) { l.title = "=SUM(A1)"; }, ""},
        // Lot numbers.
        RuleCase{"missing_lot_number", W, [](L& l, S&) { l.lot_number.clear(); }, "lotNumber"},
        RuleCase{"slash", W, [](L& l, S&) { l.lot_number = "12/3"; }, "lotNumber", false, "/"},
        RuleCase{"backslash", E, [](L& l, S&) { l.lot_number = "12\\3"; }, "lotNumber"},
        RuleCase{"control_character", H, [](L& l, S&) { l.lot_number = "12\t3"; }, "lotNumber"},
        RuleCase{"leading_space", P, [](L& l, S&) { l.lot_number = " 123"; }, "lotNumber"},
        RuleCase{"trailing_space", W, [](L& l, S&) { l.lot_number = "123 "; }, "lotNumber"},
        RuleCase{"formula_start", W, [](L& l, S&) { l.lot_number = "=1+1"; }, "lotNumber"},
        RuleCase{"whatnot_keeps_dashes", W, [](L& l, S&) { l.lot_number = "AL-20261215-0007"; }, ""},
        RuleCase{"proxibid_dash", P, [](L& l, S&) { l.lot_number = "AL-0007"; }, "lotNumber", false, "12A"},
        RuleCase{"proxibid_period", P, [](L& l, S&) { l.lot_number = "12.5"; }, "lotNumber"},
        RuleCase{"proxibid_underscore", P, [](L& l, S&) { l.lot_number = "12_5"; }, "lotNumber"},
        RuleCase{"proxibid_alpha_lot", P, [](L& l, S&) { l.lot_number = "12A"; }, ""},
        RuleCase{"proxibid_two_letters", P, [](L& l, S&) { l.lot_number = "12AB"; }, "lotNumber", false,
                 "one letter"},
        RuleCase{"proxibid_letter_first", P, [](L& l, S&) { l.lot_number = "A12"; }, "lotNumber"},
        RuleCase{"hibid_dash", H, [](L& l, S&) { l.lot_number = "12-1"; }, "lotNumber", false, "-"},
        RuleCase{"hibid_alpha_lot", H, [](L& l, S&) { l.lot_number = "12A"; }, ""},
        RuleCase{"ebay_custom_label_51", E, [](L& l, S&) { l.lot_number = std::string(51, '7'); }, "lotNumber",
                 false, "50"},
        // Money.
        RuleCase{"whatnot_cents", W, [](L& l, S&) { l.starting_price = 1250; }, "startingPrice", false,
                 "whole dollars"},
        RuleCase{"whatnot_zero", W, [](L& l, S&) { l.starting_price = 0; }, "startingPrice"},
        RuleCase{"whatnot_unit_not_whole_dollars", W,
                 [](L& l, S&) {
                   // The total of 2000 cents is a whole 20 dollars and would pass for one unit.
                   // Split over 3 units it is 666 cents and a remainder, so the price per unit is
                   // what fails.
                   l.quantity = 3;
                   l.starting_price = 2000;
                 },
                 "startingPrice", false, "3 units"},
        RuleCase{"whatnot_buy_now_missing", W, [](L& l, S&) { l.listing_type = domain::ListingType::BuyNow; },
                 "buyNowPrice"},
        RuleCase{"whatnot_buy_now_cents", W,
                 [](L& l, S&) {
                   // 1250 cents is 12.50 dollars, which breaks the whole-dollar rule on the price
                   // that counts for this listing type.
                   l.listing_type = domain::ListingType::BuyNow;
                   l.buy_now_price = 1250;
                   // One cent would be a fault in an auction, so getting only the buyNowPrice
                   // fault shows that the starting price is not checked here.
                   l.starting_price = 1;  // not Whatnot's price for Buy it Now
                 },
                 "buyNowPrice", false, "whole dollars"},
        RuleCase{"ebay_start_zero", E, [](L& l, S&) { l.starting_price = 0; }, "startingPrice"},
        RuleCase{"ebay_buy_now_under_130_percent", E, [](L& l, S&) { l.buy_now_price = 2599; }, "buyNowPrice",
                 false, "30%"},
        RuleCase{"ebay_buy_now_130_percent", E, [](L& l, S&) { l.buy_now_price = 2600; }, ""},
        RuleCase{"ebay_fixed_price_missing", E, [](L& l, S&) { l.listing_type = domain::ListingType::BuyNow; },
                 "buyNowPrice"},
        RuleCase{"hibid_start_not_whole_cents_per_unit", H,
                 [](L& l, S&) {
                   // HiBid's rule is finer than Whatnot's: the price per unit has to come out in
                   // whole cents. 1000 cents over 3 units is 333 and a third, so it fails.
                   l.quantity = 3;
                   l.starting_price = 1000;
                 },
                 "startingPrice", false, "3 units"},
        RuleCase{"hibid_no_buy_now", H,
                 [](L& l, S&) {
                   // A price is given along with the type, so that a missing price cannot be the
                   // fault: HiBid refuses the listing type itself.
                   l.listing_type = domain::ListingType::BuyNow;
                   l.buy_now_price = 5000;
                 },
                 "listingType"},
        RuleCase{"negative_start", P, [](L& l, S&) { l.starting_price = -1; }, "startingPrice"},
        // Quantities.
        RuleCase{"quantity_zero", P, [](L& l, S&) { l.quantity = 0; }, "quantity", false, "1"},
        RuleCase{"ebay_auction_of_two", E, [](L& l, S&) { l.quantity = 2; }, "quantity", false, "1"},
        RuleCase{"ebay_fixed_price_of_two", E,
                 [](L& l, S&) {
                   l.listing_type = domain::ListingType::BuyNow;
                   // Below the fixture's starting price of 2000 and far below 130 percent of it,
                   // yet allowed: the 30 percent rule holds for auctions, not for a fixed price.
                   // The quantity of 2, refused in an auction, passes here as well.
                   l.buy_now_price = 1500;
                   l.quantity = 2;
                 },
                 ""},
        // Whatnot's lists.
        RuleCase{"whatnot_no_category", W, [](L& l, S&) { l.category.reset(); }, "category"},
        RuleCase{"whatnot_category_needs_its_sub", W, [](L& l, S&) { l.category = "Coins & Money"; }, "category",
                 false, "sub-category"},
        RuleCase{"whatnot_unknown_category", W, [](L& l, S&) { l.category = "Film Cameras"; }, "category", false,
                 "not a Whatnot category"},
        RuleCase{"whatnot_sub_of_another_category", W, [](L& l, S&) { l.category = "Coins & Money > DVDs"; },
                 "category", false, "Coins & Money"},
        RuleCase{"whatnot_top_level_takes_listings", W, [](L& l, S&) { l.category = "Watches"; }, ""},
        RuleCase{"whatnot_top_level_takes_no_sub", W, [](L& l, S&) { l.category = "Watches > Vintage"; },
                 "category", false, "no sub-category"},
        RuleCase{"whatnot_deeper_sub_category", W, [](L& l, S&) { l.category = "Sports Cards > Baseball Singles"; },
                 ""},
        RuleCase{"whatnot_condition_not_listed", W, [](L& l, S&) { l.condition = "Used"; }, "condition", false,
                 "Like New"},
        RuleCase{"whatnot_no_condition", W, [](L& l, S&) { l.condition.reset(); }, ""},
        RuleCase{"whatnot_no_shipping_profile", W, [](L& l, S&) { l.shipping_profile.reset(); }, "shippingProfile"},
        RuleCase{"whatnot_custom_shipping_profile", W, [](L& l, S&) { l.shipping_profile = "Graded slab box"; },
                 ""},
        RuleCase{"whatnot_shipping_from_settings", W,
                 [](L& l, S& s) {
                   // With no profile on the lot, the one in the settings stands in. The case
                   // whatnot_no_shipping_profile shows the fault when neither has one.
                   l.shipping_profile.reset();
                   s.whatnot.shipping_profile = "1-3 oz";
                 },
                 ""},
        RuleCase{"whatnot_unknown_hazmat", W, [](L&, S& s) { s.whatnot.hazmat = "No"; }, "whatnot.hazmat", true,
                 "Not Hazmat"},
        // eBay's ids, item specifics and settings.
        RuleCase{"ebay_no_category", E, [](L& l, S&) { l.category.reset(); }, "category"},
        RuleCase{"ebay_category_name", E, [](L& l, S&) { l.category = "Film Cameras"; }, "category", false,
                 "numeric"},
        RuleCase{"ebay_no_condition", E, [](L& l, S&) { l.condition.reset(); }, "condition"},
        RuleCase{"ebay_condition_name", E, [](L& l, S&) { l.condition = "Used"; }, "condition", false, "3000"},
        RuleCase{"ebay_condition_other_words", E, [](L& l, S&) { l.condition = "Mint"; }, "condition", false,
                 "1000 (New)"},
        RuleCase{"ebay_specifics", E, [](L& l, S&) { l.aspects = {{"Brand", "Nikon"}, {"Model", "F3"}}; }, ""},
        RuleCase{"ebay_46_specifics", E,
                 [](L& l, S&) {
                   // One more than the limit of 45. The number in each name keeps the names
                   // distinct, so the rule against a name given twice stays quiet, and the fault
                   // is on "aspects" as a whole instead of on one named entry.
                   for (int i = 0; i < 46; ++i) l.aspects.emplace_back("Name " + std::to_string(i), "v");
                 },
                 "aspects", false, "45"},
        RuleCase{"ebay_specific_value_66", E, [](L& l, S&) { l.aspects = {{"Brand", std::string(66, 'b')}}; },
                 "aspects.Brand", false, "65"},
        RuleCase{"ebay_specific_twice", E, [](L& l, S&) { l.aspects = {{"Brand", "Nikon"}, {"brand", "Canon"}}; },
                 "aspects.brand", false, "twice"},
        RuleCase{"ebay_specific_blank_value", E, [](L& l, S&) { l.aspects = {{"Brand", " "}}; }, "aspects.Brand"},
        RuleCase{"ebay_no_location", E, [](L&, S& s) { s.ebay.location.reset(); }, "ebay.location", true},
        RuleCase{"ebay_unknown_duration", E, [](L&, S& s) { s.ebay.duration = "Days_2"; }, "ebay.duration", true,
                 "Days_7"},
        RuleCase{"ebay_gtc_auction", E, [](L&, S& s) { s.ebay.duration = "GTC"; }, "ebay.duration", true,
                 "Days_10"},
        RuleCase{"ebay_dispatch_31_days", E, [](L&, S& s) { s.ebay.dispatch_time_max = 31; },
                 "ebay.dispatchTimeMax", true, "30"},
        RuleCase{"ebay_no_shipping_service", E, [](L&, S& s) { s.ebay.shipping_service.reset(); },
                 "ebay.shippingService", true, "USPSGroundAdvantage"},
        RuleCase{"ebay_policies_need_no_service", E,
                 [](L&, S& s) {
                   // Removing the service is a fault by itself, as ebay_no_shipping_service shows.
                   // The three policies set next take its place, and all three are needed for
                   // that.
                   s.ebay.shipping_service.reset();
                   s.ebay.shipping_profile = "Ground";
                   s.ebay.return_profile = "30 days";
                   s.ebay.payment_profile = "Managed";
                 },
                 ""},
        // A reserve only HiBid's file carries.
        RuleCase{"whatnot_reserve", W, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice"},
        RuleCase{"ebay_reserve", E, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice", false,
                 "keep it off eBay"},
        RuleCase{"proxibid_reserve", P, [](L& l, S&) { l.reserve_price = 5000; }, "reservePrice"},
        RuleCase{"hibid_reserve", H, [](L& l, S&) { l.reserve_price = 5000; }, ""},
        RuleCase{"whatnot_zero_reserve", W, [](L& l, S&) { l.reserve_price = 0; }, ""},
        // Photos. Whatnot makes every row a draft, which takes its photos there.
        RuleCase{"whatnot_no_photo", W, [](L& l, S&) { l.photo_count = 0; }, ""},
        RuleCase{"whatnot_twelve_photos", W, [](L& l, S&) { l.photo_count = 12; }, ""},
        RuleCase{"ebay_no_photo", E, [](L& l, S&) { l.photo_count = 0; }, "photos"},
        RuleCase{"whatnot_no_base_url", W, [](L&, S& s) { s.photo_base_url.reset(); }, ""},
        RuleCase{"ebay_no_base_url", E, [](L&, S& s) { s.photo_base_url.reset(); }, "photoBaseUrl", true},
        RuleCase{"ebay_http_base_url", E, [](L&, S& s) { s.photo_base_url = "http://x.example/"; }, "photoBaseUrl",
                 true, "https://"},
        RuleCase{"hibid_needs_no_photo", H,
                 [](L& l, S& s) {
                   // For eBay each of these two changes is a fault of its own; HiBid takes both
                   // together.
                   l.photo_count = 0;
                   s.photo_base_url.reset();
                 },
                 ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// Business policies go all three or none: each missing one is named.
TEST(ListingCheckSettings, EbayPoliciesAllThreeOrNone) {
  // Only the return policy is set, so the other two must be reported. The shipping service from
  // the fixture is still there and does not make up for the missing shipping policy.
  S s = settings();
  s.ebay.return_profile = "30 days";
  const auto faults = check(ebay(), {lot_for(ebay())}, s);
  std::vector<std::string> fields;
  for (const Fault& f : faults) fields.push_back(f.field);
  // Compares the whole list, so the order is fixed as well: shipping before payment, with nothing
  // said of the return policy that is present.
  EXPECT_EQ(fields, (std::vector<std::string>{"ebay.shippingProfile", "ebay.paymentProfile"}))
      << ::testing::PrintToString(faults);
  for (const Fault& f : faults) EXPECT_NE(f.message.find("all three"), std::string::npos) << f.message;
}

// The baseline the other tests stand on: each of them changes this lot and blames the change for
// what comes back. Warnings must be empty too, which is why the fixture gives Proxibid a starting
// price of 0; any other would bring a warning there.
TEST(ListingCheckAll, ALotEveryPlatformTakes) {
  for (const Marketplace* platform : kAll) {
    EXPECT_EQ(check(*platform, {lot_for(*platform)}, settings()), std::vector<Fault>{}) << platform->name();
    EXPECT_EQ(warnings(*platform, {lot_for(*platform)}, settings()), std::vector<Fault>{}) << platform->name();
  }
}

// Pins the order of the list: faults of the settings first, then the lots in the order given, each
// with its own faults together. A repeated number is reported on both lots, so the first lot's
// fault depends on the third, and it still comes before the second lot's faults.
TEST(ListingCheckAll, EveryFaultOfEveryLotInOrder) {
  L first = lot_for(ebay());
  L second = lot_for(ebay());
  // Keeps the second lot out of the clash over 00127, which the first and third share. It does
  // keep the first lot's lot_id, and the expected list has no fault for that.
  second.lot_number = "00128";
  second.title.clear();
  second.photo_count = 0;
  L third = lot_for(ebay());
  // The message about a repeated number names the other lot by its lot_id, so the two that clash
  // need different ones for the checks at the end.
  third.lot_id = "AL-20261215-0009";
  third.quantity = 0;  // and the first lot's number
  S s = settings();
  s.ebay.location.reset();

  const auto faults = check(ebay(), {first, second, third}, s);
  // Reduces each fault to its lot and field, so that rewording a message does not break the
  // comparison of the order.
  std::vector<std::pair<std::optional<std::size_t>, std::string>> found;
  for (const Fault& f : faults) found.emplace_back(f.lot, f.field);
  // For the third lot the quantity comes before lotNumber: the fault for a repeated number follows
  // the one for the lot's own value.
  const std::vector<std::pair<std::optional<std::size_t>, std::string>> expected = {
      {std::nullopt, "ebay.location"}, {0, "lotNumber"}, {1, "title"},
      {1, "photos"},                   {2, "quantity"},  {2, "lotNumber"}};
  EXPECT_EQ(found, expected) << ::testing::PrintToString(faults);
  // Each repeated number names the other lot that has it.
  ASSERT_EQ(faults.size(), expected.size());
  // Positions 1 and 5 are the two lotNumber faults in the list above. The first lot's message
  // names the third lot, and the third lot's names the first.
  EXPECT_NE(faults[1].message.find("AL-20261215-0009"), std::string::npos) << faults[1].message;
  EXPECT_NE(faults[5].message.find("AL-20261215-0007"), std::string::npos) << faults[5].message;
}

// Photo files do not tell 12a from 12A apart on every desktop.
TEST(ListingCheckAll, RepeatedNumbersIgnoreCase) {
  L upper = lot_for(proxibid());
  // Digits with one letter are a valid Proxibid number, so neither lot has a fault by itself and
  // the repetition is all that is left to report.
  upper.lot_number = "12A";
  L lower = upper;
  lower.lot_number = "12a";
  const auto faults = check(proxibid(), {upper, lower}, settings());
  // One fault for each of the two lots, not one for the pair.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].field, "lotNumber");
  EXPECT_EQ(faults[1].field, "lotNumber");
}

// What does not stop a file but changes what the platform gets: one case
// per warning, each naming its field.
TEST(ListingWarnings, EachWarningNamesItsFieldAndNothingStops) {
  // These cases edit only the lot; the settings stay those of the fixture. Several sit just beside
  // a refusal: eBay refuses the condition "Used" as not numeric but only warns of the unknown id
  // 9999. Whatnot warns of "2 oz", which reads as a weight missing from its list, and takes "Big
  // box" silently as a custom profile.
  const struct {
    std::string name;
    const Marketplace* platform;
    std::function<void(L&)> change;
    std::string field;  // empty: no warning
    std::string says = {};
  } cases[] = {
      {"formula title", W, [](L& l) { l.title = "+1 lot of coins"; }, "title", "\"+\""},
      {"formula condition", H, [](L& l) { l.condition = "@home"; }, "condition", "spreadsheet"},
      {"formula item specific", E, [](L& l) { l.aspects = {{"Brand", "=HYPERLINK(1)"}}; }, "aspects", "\"=\""},
      {"dash inside is harmless", W, [](L& l) { l.title = "Coins - lot of 5"; }, ""},
      {"proxibid drops the starting price", P, [](L& l) { l.starting_price = 2500; }, "startingPrice",
       "opening bid"},
      {"proxibid without a starting price", P, [](L& l) { l.starting_price = 0; }, ""},
      {"whatnot weight it does not offer", W, [](L& l) { l.shipping_profile = "2 oz"; }, "shippingProfile",
       "1-3 oz"},
      {"whatnot custom profile", W, [](L& l) { l.shipping_profile = "Big box"; }, ""},
      {"ebay condition id unknown", E, [](L& l) { l.condition = "9999"; }, "condition", "category"},
  };
  for (const auto& c : cases) {
    // The loop runs inside one test, so this is what puts the case's name into a failure message.
    SCOPED_TRACE(c.name);
    L lot = lot_for(*c.platform);
    c.change(lot);
    // A warning must not also appear as a fault, or it would stop the export.
    EXPECT_EQ(check(*c.platform, {lot}, settings()), std::vector<Fault>{});
    const auto warned = warnings(*c.platform, {lot}, settings());
    // Goes on to the next case, where a return would silently skip the rest of the table.
    if (c.field.empty()) {
      EXPECT_EQ(warned, std::vector<Fault>{});
      continue;
    }
    // Guards the indexing below. If it fails it leaves the whole test, so the cases after it are
    // not run.
    ASSERT_EQ(warned.size(), 1u) << ::testing::PrintToString(warned);
    EXPECT_EQ(warned[0].lot, std::optional<std::size_t>(0));
    EXPECT_EQ(warned[0].field, c.field);
    EXPECT_NE(warned[0].message.find(c.says), std::string::npos) << warned[0].message;
  }
}

// A file that would link its photos without a base URL says so, and only then.
TEST(ListingWarnings, AnEmptyImageColumnIsNoticedNotRefused) {
  // Only the base URL is missing, and the lots differ only in their photo count, so each check
  // below turns on a single condition.
  S no_base = settings();
  no_base.photo_base_url.reset();
  L with_photos = lot_for(whatnot());
  L without = with_photos;
  without.photo_count = 0;
  // The lot without photos comes first, so the notice has to come from looking past the first lot.
  const auto noticed = warnings(whatnot(), {without, with_photos}, no_base);
  ASSERT_EQ(noticed.size(), 1u);
  EXPECT_EQ(noticed[0].field, "photoBaseUrl");
  // The gap is in the settings, so the notice carries no lot even though only one of the two has
  // photos to lose.
  EXPECT_FALSE(noticed[0].lot.has_value());
  EXPECT_TRUE(warnings(whatnot(), {without}, no_base).empty()) << "no photo to lose";
  EXPECT_TRUE(warnings(whatnot(), {with_photos}, settings()).empty()) << "a base URL links them";
  EXPECT_TRUE(warnings(hibid(), {lot_for(hibid())}, no_base).empty()) << "HiBid takes the files by name";
  // The missing URL is reported by check instead, as the case ebay_no_base_url shows, so it is not
  // told twice.
  EXPECT_TRUE(warnings(ebay(), {lot_for(ebay())}, no_base).empty()) << "for eBay it is a fault";
}

}  // namespace
}  // namespace gavelry::platforms
