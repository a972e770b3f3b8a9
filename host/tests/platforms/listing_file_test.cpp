// The platforms' listing files: each header to the byte, tricky text read
// back cell by cell, the money, quantity and settings cells, lot numbers and
// photo names. Where each layout comes from:
// - Whatnot: the header row of Whatnot's CSV import template (Seller Hub ->
//   Inventory), Type and Hazmat values as its Values tab lists them.
// - eBay: Seller Hub Reports' upload template (Info row, then the header;
//   "*" marks what eBay requires; C: columns are item specifics).
// - Proxibid: AuctionBuilder's bulk loader columns.
// - HiBid: no published layout; the clerking software's field names.

#include <algorithm>
#include <functional>

#include "listing_fixture.hpp"

namespace gavelry::platforms {
namespace {

using namespace testing_support;

// Each case is written without lots and then with one. The file without lots must be the header
// and nothing more; with a lot, the same bytes must still come first.
TEST(ListingHeader, EachPlatformsFirstLinesToTheByte) {
  // Naming the eBay policies changes the columns themselves: three profile names take the place of
  // the six returns and shipping columns.
  domain::Settings policies = settings();
  policies.ebay.shipping_profile = "Ground";
  policies.ebay.return_profile = "30 days";
  policies.ebay.payment_profile = "Managed";
  // The part both eBay layouts share. It ends in a comma so that either tail can be appended to
  // it.
  const std::string ebay_head =
      "Info,Version=1.0.0,Template=fx_category_template_EBAY_US\r\n"
      "*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8),CustomLabel,*Category,*Title,"
      "*ConditionID,PicURL,*Description,*Format,*Duration,*StartPrice,BuyItNowPrice,*Quantity,*Location,"
      "*DispatchTimeMax,";
  const struct {
    const Marketplace& platform;
    domain::Settings settings;
    std::string head;
  } cases[] = {
      {whatnot(), settings(),
       "Category,Sub Category,Title,Description,Quantity,Type,Price,Shipping Profile,Offerable,Hazmat,Condition,"
       "Cost Per Item,SKU,Image URL 1,Image URL 2,Image URL 3,Image URL 4,Image URL 5,Image URL 6,Image URL 7,"
       "Image URL 8\r\n"},
      {ebay(), settings(),
       ebay_head + "*ReturnsAcceptedOption,ReturnsWithinOption,ShippingCostPaidByOption,ShippingType,"
                   "ShippingService-1:Option,ShippingService-1:Cost\r\n"},
      {ebay(), policies, ebay_head + "ShippingProfileName,ReturnProfileName,PaymentProfileName\r\n"},
      {proxibid(), settings(), "Lot Number,Lot Title,Lot Description,Quantity,Lot Type\r\n"},
      {hibid(), settings(),
       "Lot Number,Title,Description,Quantity,Category,Condition,Minimum Estimate Each,Maximum Estimate Each,"
       "Start Bid Each,Total Reserve\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform.name()));
    // Compares the whole file, so a stray row or a missing CRLF at the end also fails.
    EXPECT_EQ(file(c.platform, {}, c.settings), c.head);
    const std::string with_lot = file(c.platform, {lot_for(c.platform)}, c.settings);
    EXPECT_EQ(with_lot.substr(0, c.head.size()), c.head);  // no byte-order mark before it
  }
}

// Text a spreadsheet or a CSV parser could mangle stands in the file exactly
// as the seller wrote it: the platform shows the cell, it runs nothing.
TEST(ListingFile, TrickyTextStandsAsWritten) {
  // The accented letter is two bytes in UTF-8 and the emoji four, so the text also shows whether
  // multi-byte characters survive.
  const std::string title = "=Vase, \"Blue\" \xC3\xA9 \xF0\x9F\x8F\xBA";  // formula start, comma, quote, é, emoji
  // A leading minus can start a formula as well. The CRLF sits inside the cell and must not end
  // the row. eBay's description is HTML, so there the markup is escaped and the line break becomes
  // <br>; the other three keep the text as it is.
  const std::string description = "-Tom & Jerry <b>\"mint\"</b>\r\nsecond line \xC3\xA9 \xF0\x9F\x8F\xBA";
  // Lists every column of each platform, the empty ones too, because the number of cells is
  // compared below. The lot has two photos, so Whatnot's Image URL 3 to 8 stay empty, while eBay
  // joins both addresses in one cell with a bar.
  const struct {
    const Marketplace& platform;
    Cells cells;
  } cases[] = {
      {whatnot(),
       {{"Category", "Coins & Money"}, {"Sub Category", "Coins & Bullion"}, {"Title", title},
        {"Description", description}, {"Quantity", "1"}, {"Type", "Auction"}, {"Price", "20"},
        {"Shipping Profile", "0-1 oz"}, {"Offerable", ""}, {"Hazmat", "Not Hazmat"}, {"Condition", "Good"},
        {"Cost Per Item", ""}, {"SKU", "00127"}, {"Image URL 1", "https://photos.example.com/lots/00127-1.jpg"},
        {"Image URL 2", "https://photos.example.com/lots/00127-2.jpg"}, {"Image URL 3", ""}, {"Image URL 4", ""},
        {"Image URL 5", ""}, {"Image URL 6", ""}, {"Image URL 7", ""}, {"Image URL 8", ""}}},
      {ebay(),
       {{"*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8)", "Add"}, {"CustomLabel", "00127"},
        {"*Category", "39464"}, {"*Title", title}, {"*ConditionID", "3000"},
        {"PicURL", "https://photos.example.com/lots/00127-1.jpg|https://photos.example.com/lots/00127-2.jpg"},
        {"*Description",
         "-Tom &amp; Jerry &lt;b&gt;&quot;mint&quot;&lt;/b&gt;<br>second line \xC3\xA9 \xF0\x9F\x8F\xBA"},
        {"*Format", "Auction"}, {"*Duration", "Days_7"}, {"*StartPrice", "20.00"}, {"BuyItNowPrice", ""},
        {"*Quantity", "1"}, {"*Location", "Austin, TX"}, {"*DispatchTimeMax", "3"},
        {"*ReturnsAcceptedOption", "ReturnsAccepted"}, {"ReturnsWithinOption", "Days_30"},
        {"ShippingCostPaidByOption", "Buyer"}, {"ShippingType", "Flat"},
        {"ShippingService-1:Option", "USPSGroundAdvantage"}, {"ShippingService-1:Cost", "4.95"}}},
      {proxibid(),
       {{"Lot Number", "00127"}, {"Lot Title", title}, {"Lot Description", description}, {"Quantity", "1"},
        {"Lot Type", "1"}}},
      {hibid(),
       {{"Lot Number", "00127"}, {"Title", "=Vase"}, {"Description", description}, {"Quantity", "1"},
        {"Category", "Coins"}, {"Condition", "Good"}, {"Minimum Estimate Each", ""}, {"Maximum Estimate Each", ""},
        {"Start Bid Each", "20.00"}, {"Total Reserve", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform.name()));
    ListingRow tricky = lot_for(c.platform);
    tricky.title = c.platform.platform() == domain::Platform::Hibid ? "=Vase" : title;  // HiBid: 50 characters
    tricky.description = description;
    // An ordinary lot after the tricky one shows that quotes and line breaks in the first row do
    // not spill into the second.
    ListingRow next = lot_for(c.platform);
    next.lot_number = "00128";
    // Tricky text must not count as a fault: it is exported, and only warned about further down.
    ASSERT_EQ(check(c.platform, {tricky, next}, settings()), std::vector<Fault>{});

    const auto rows = rows_of(c.platform, file(c.platform, {tricky, next}, settings()));
    // Stops the test here on a wrong count, since both rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    expect_cells(rows[0], c.cells);
    EXPECT_EQ(rows[0].size(), c.cells.size()) << "a column the table above does not name";
    // The lot number's column has a different name on each platform (SKU, CustomLabel, Lot
    // Number), so it is found by its value. The match is on the whole cell, so photo addresses
    // containing 00127 do not count.
    const auto number_cell = std::find_if(c.cells.begin(), c.cells.end(),
                                          [](const auto& cell) { return cell.second == "00127"; });
    ASSERT_NE(number_cell, c.cells.end());
    EXPECT_EQ(rows[1].at(number_cell->first), "00128");

    // The review names each cell a spreadsheet would run, with the field to mend.
    const auto warned = warnings(c.platform, {tricky, next}, settings());
    std::vector<std::string> fields;
    for (const Fault& w : warned) {
      // The index counts from 0, so each warning must belong to the tricky lot and the ordinary
      // one must cause none.
      EXPECT_EQ(w.lot, std::optional<std::size_t>(0)) << w.message;
      fields.push_back(w.field);
    }
    // Looks for the two fields instead of comparing the list, so further warnings about the same
    // lot are allowed.
    EXPECT_NE(std::find(fields.begin(), fields.end(), "title"), fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), "description"), fields.end());
  }
}

// Per-unit and whole-lot money, quantities, listing types, item specifics
// and the settings each platform's cells take.
TEST(ListingFile, MoneyQuantityAndSettingsCells) {
  using Change = std::function<void(ListingRow&, domain::Settings&)>;
  // Each case alters a valid lot, the settings or both, and names just the cells that the
  // alteration concerns. The other cells are not compared here.
  const struct {
    std::string name;
    const Marketplace& platform;
    Change change;
    Cells cells;
  } cases[] = {
      {"whatnot buy it now", whatnot(),
       [](ListingRow& l, domain::Settings&) {
         l.listing_type = domain::ListingType::BuyNow;
         // Money is held in cents, and Whatnot's cell shows 4500 as 45. A buy-now price is already
         // per unit, so the quantity of 5 does not divide it.
         l.buy_now_price = 4500;
         l.quantity = 5;
       },
       {{"Type", "Buy it Now"}, {"Price", "45"}, {"Quantity", "5"}, {"Offerable", "FALSE"}}},
      {"whatnot auctions a quantity unit by unit", whatnot(),
       [](ListingRow& l, domain::Settings&) {
         l.quantity = 4;
         // A starting price is for the whole lot, while this file wants it per unit: 4000 / 4 =
         // 1000 cents, written as 10.
         l.starting_price = 4000;
       },
       {{"Type", "Auction"}, {"Price", "10"}, {"Quantity", "4"}, {"Offerable", ""}}},
      {"whatnot settings' defaults", whatnot(),
       [](ListingRow& l, domain::Settings& s) {
         // The lot's own profile would be used before the default, so it is cleared to let the one
         // from the settings through.
         l.shipping_profile.reset();
         s.whatnot.shipping_profile = "1-2 lbs";
         s.whatnot.hazmat = "Hazmat - Lithium Battery";
         s.photo_base_url = "https://photos.example.com/lots";  // no final slash
         // More photos than the eight columns can hold: the eighth address must still be the lot's
         // eighth photo.
         l.photo_count = 11;
       },
       {{"Shipping Profile", "1-2 lbs"}, {"Hazmat", "Hazmat - Lithium Battery"},
        {"Image URL 1", "https://photos.example.com/lots/00127-1.jpg"},
        {"Image URL 8", "https://photos.example.com/lots/00127-8.jpg"}}},
      {"whatnot writes the category in its own spelling", whatnot(),
       [](ListingRow& l, domain::Settings&) { l.category = " trading card games >  POKéMON CARDS"; },
       {{"Category", "Trading Card Games"}, {"Sub Category", "Pokémon Cards"}}},
      {"whatnot top-level category without a sub-category", whatnot(),
       [](ListingRow& l, domain::Settings&) { l.category = "Watches"; },
       {{"Category", "Watches"}, {"Sub Category", ""}}},
      {"ebay fixed price", ebay(),
       [](ListingRow& l, domain::Settings&) {
         l.listing_type = domain::ListingType::BuyNow;
         // For a fixed price, eBay takes the amount in the start price column, and BuyItNowPrice
         // stays empty. It is per unit: 1999 gives 19.99 whatever the quantity.
         l.buy_now_price = 1999;
         l.quantity = 5;
       },
       {{"*Format", "FixedPrice"}, {"*Duration", "GTC"}, {"*StartPrice", "19.99"}, {"BuyItNowPrice", ""},
        {"*Quantity", "5"}}},
      {"ebay auction with buy it now and business policies", ebay(),
       [](ListingRow& l, domain::Settings& s) {
         // 1005 checks the zero in the cents: it must read 10.05, not 10.5. As this is still an
         // auction, the buy-now price goes to its own column.
         l.starting_price = 1005;
         l.buy_now_price = 4000;
         s.ebay.duration = "Days_10";
         // Zero days is a real value and has to appear as 0, not as an empty cell.
         s.ebay.dispatch_time_max = 0;
         s.ebay.shipping_profile = "Ground";
         s.ebay.return_profile = "30 days";
         s.ebay.payment_profile = "Managed";
       },
       {{"*Format", "Auction"}, {"*Duration", "Days_10"}, {"*StartPrice", "10.05"}, {"BuyItNowPrice", "40.00"},
        {"*DispatchTimeMax", "0"}, {"ShippingProfileName", "Ground"}, {"ReturnProfileName", "30 days"},
        {"PaymentProfileName", "Managed"}}},
      {"ebay no returns, calculated shipping", ebay(),
       [](ListingRow&, domain::Settings& s) {
         // Refusing returns empties the two cells that depend on them, the return period and who
         // pays.
         s.ebay.returns_accepted = false;
         // No cost at all means calculated shipping with an empty cost cell. A cost of 0, as in
         // the next case, means flat shipping at 0.00, so the two must not be treated alike.
         s.ebay.shipping_cost.reset();
         s.ebay.shipping_service = "UPSGround";
       },
       {{"*ReturnsAcceptedOption", "ReturnsNotAccepted"}, {"ReturnsWithinOption", ""},
        {"ShippingCostPaidByOption", ""}, {"ShippingType", "Calculated"}, {"ShippingService-1:Option", "UPSGround"},
        {"ShippingService-1:Cost", ""}}},
      {"ebay returns within 60 days, the seller pays", ebay(),
       [](ListingRow&, domain::Settings& s) {
         s.ebay.returns_within = "Days_60";
         s.ebay.return_shipping_paid_by = "Seller";
         s.ebay.shipping_cost = 0;
       },
       {{"ReturnsWithinOption", "Days_60"}, {"ShippingCostPaidByOption", "Seller"}, {"ShippingType", "Flat"},
        {"ShippingService-1:Cost", "0.00"}}},
      {"ebay item specifics", ebay(),
       [](ListingRow& l, domain::Settings&) { l.aspects = {{"Brand", "Nikon"}, {"Type", "SLR, film"}}; },
       {{"C:Brand", "Nikon"}, {"C:Type", "SLR, film"}}},
      {"proxibid times the money", proxibid(), [](ListingRow& l, domain::Settings&) { l.quantity = 3; },
       {{"Quantity", "3"}, {"Lot Type", "2"}}},
      {"hibid each unit's start, the whole lot's reserve", hibid(),
       [](ListingRow& l, domain::Settings&) {
         // The start is divided among the units, 1000 / 4 = 250 cents or 2.50, but the reserve
         // stays whole: 12345 is written as 123.45.
         l.quantity = 4;
         l.starting_price = 1000;
         l.reserve_price = 12345;
       },
       {{"Quantity", "4"}, {"Start Bid Each", "2.50"}, {"Total Reserve", "123.45"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListingRow lot = lot_for(c.platform);
    // Lot and settings are made anew for each case, so one case's change cannot reach the next.
    domain::Settings s = settings();
    c.change(lot, s);
    // The changed lot must still pass the check, so that the cells compared are those of a lot the
    // platform accepts.
    ASSERT_EQ(check(c.platform, {lot}, s), std::vector<Fault>{});
    const auto rows = rows_of(c.platform, file(c.platform, {lot}, s));
    ASSERT_EQ(rows.size(), 1u);
    expect_cells(rows[0], c.cells);
  }
}

// Every item specific any lot names is a column; a lot without one leaves it empty.
TEST(ListingFile, EbayItemSpecificsColumnsAreTheUnionInFirstSeenOrder) {
  // The first lot brings in Brand and the second adds Model. The second lists Model first, yet the
  // columns stay Brand, Model, because Brand was seen earlier.
  ListingRow first = lot_for(ebay());
  first.aspects = {{"Brand", "Nikon"}};
  ListingRow second = lot_for(ebay());
  second.lot_number = "00128";
  second.aspects = {{"Model", "F3"}, {"Brand", "Canon"}};
  const auto rows = rows_of(ebay(), file(ebay(), {first, second}, settings()));
  ASSERT_EQ(rows.size(), 2u);
  // The first lot has no Model but still gets the cell, left empty, so that its later cells stay
  // under their headers.
  expect_cells(rows[0], {{"C:Brand", "Nikon"}, {"C:Model", ""}});
  expect_cells(rows[1], {{"C:Brand", "Canon"}, {"C:Model", "F3"}});
  // Cells are looked up by header name, which says nothing about column order, so the order is
  // checked in the raw text. A failed find returns npos, which is larger than any size and fails
  // the comparison.
  const std::string text = file(ebay(), {first, second}, settings());
  EXPECT_LT(text.find("*ConditionID,C:Brand,C:Model,PicURL"), text.size());
}

// Whatnot and eBay take the lot's id unchanged. Proxibid takes the next catalog number, whatever
// the id. HiBid keeps the id's digits alone: AL-20261215-0007 loses its letters and hyphens and
// becomes 202612150007, with the zeros before the 7 kept.
TEST(ListingLotNumber, ProposalsKeepTakeDigitsOrCountTheCatalog) {
  const struct {
    const Marketplace& platform;
    std::string lot_id;
    std::int64_t next;
    std::string proposed;
  } cases[] = {
      {whatnot(), "AL-20261215-0007", 1, "AL-20261215-0007"},
      {ebay(), "AL-20261215-0007", 1, "AL-20261215-0007"},
      {proxibid(), "AL-20261215-0007", 1, "1"},
      {proxibid(), "AL-20261215-0007", 128, "128"},
      {hibid(), "AL-20261215-0007", 1, "202612150007"},
      {hibid(), "AL-20260101-0100", 1, "202601010100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform.name()) + " " + c.lot_id);
    const std::string proposed = propose_lot_number(c.platform, c.lot_id, c.next);
    EXPECT_EQ(proposed, c.proposed);
    // A proposal is always one the platform takes.
    ListingRow lot = lot_for(c.platform);
    // Puts the proposal into an otherwise valid lot, so a fault found here can only come from the
    // number.
    lot.lot_number = proposed;
    EXPECT_EQ(check(c.platform, {lot}, settings()), std::vector<Fault>{});
  }
}

// Whatnot stops at 8 photos, eBay at 24 and Proxibid at 100; HiBid names all 30 asked for here. A
// count of 0 or below gives no names, so -1 must not turn into a huge unsigned number.
TEST(ListingPhotos, NamesUpToWhatTheFileCarries) {
  const struct {
    const Marketplace& platform;
    int photos;
    std::size_t named;
  } cases[] = {
      {whatnot(), 12, 8}, {ebay(), 30, 24},  {proxibid(), 120, 100},
      {hibid(), 30, 30},  {whatnot(), 0, 0}, {hibid(), -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform.name()) + " " + std::to_string(c.photos));
    ListingRow lot = lot_for(c.platform);
    // The leading zeros must survive into the file names, which would fail if the number were
    // treated as an integer.
    lot.lot_number = "0042";
    lot.photo_count = c.photos;
    const auto names = photo_names(c.platform, lot);
    ASSERT_EQ(names.size(), c.named);
    // Photos are numbered from 1 while the vector starts at 0, hence n - 1.
    for (std::size_t n = 1; n <= names.size(); ++n) EXPECT_EQ(names[n - 1], "0042-" + std::to_string(n) + ".jpg");
  }
}

// A base address with or without its final slash gives the same result. Only the name is encoded,
// byte by byte in UTF-8: the space becomes %20 and the two bytes of the accented letter %C3%A9,
// while hyphen and dot stay.
TEST(ListingPhotos, UrlsEndWithTheNamesEncoded) {
  const struct {
    std::string base, lot_number, first_url;
  } cases[] = {
      {"https://cdn.example.com/p/", "0042", "https://cdn.example.com/p/0042-1.jpg"},
      {"https://cdn.example.com/p", "0042", "https://cdn.example.com/p/0042-1.jpg"},
      {"https://cdn.example.com/", "Lot 7 \xC3\xA9", "https://cdn.example.com/Lot%207%20%C3%A9-1.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base + " " + c.lot_number);
    ListingRow lot = lot_for(whatnot());
    lot.lot_number = c.lot_number;
    domain::Settings s = settings();
    s.photo_base_url = c.base;
    const auto urls = photo_urls(whatnot(), lot, s);
    // The fixture's lot has two photos; the count is checked before the first address is read.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], c.first_url);
  }
  domain::Settings none = settings();
  // Without a base address there is nothing to build on: the lot still has photos, but the list
  // comes back empty.
  none.photo_base_url.reset();
  EXPECT_TRUE(photo_urls(whatnot(), lot_for(whatnot()), none).empty());
}

}  // namespace
}  // namespace gavelry::platforms
