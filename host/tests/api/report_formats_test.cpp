/*
 * Checks how read_report turns the text of a sales report into a ReadReport, and how read_mappings
 * and mappings_json carry column mappings from and to JSON. The header decides the kind of report;
 * one that is not recognized needs a ColumnMapping, given by pointer or found in the saved list. A
 * record that is not blank becomes a ReportRow with a sale, a bidding state, a skip note or a
 * fault. The tests pin prices in cents, times in UTC, and the text or field name of refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../time_zone.hpp"
#include "api/mappings_json.hpp"
#include "api/report_formats.hpp"
#include "codecs/date_time.hpp"

namespace gavelry::api {
namespace {

using codecs::format_utc;
using domain::ReportRow;
using testing::TimeZone;

// Sixteen columns, and an item's row must give its cells in this order: cell 4 is the lot number,
// 11 the current price, 12 the sold quantity, 14 the bids, 16 the end date.
constexpr std::string_view kEbayListingsHeader =
    "Item number,Title,Variation details,Custom label (SKU),Available quantity,Format,Currency,Start price,"
    "Auction Buy It Now price,Reserve price,Current price,Sold quantity,Watchers,Bids,Start date,End date";

ReadReport must_read(std::string_view text, const std::vector<ColumnMapping>& saved = {}) {
  auto report = read_report(text, nullptr, saved);
  // ADD_FAILURE does not stop the test, so a refused report comes back as an empty ReadReport. The
  // tests therefore assert the row count before they index `rows`.
  if (!report) ADD_FAILURE() << report.error().message;
  return report ? std::move(*report) : ReadReport{};
}

TEST(ReportFormats, AnEbayListingsReportWithItsByteOrderMarkAndCrlf) {
  // With the machine's zone set to UTC, the expected times can only come from the PDT written in
  // the cells.
  const TimeZone zone("UTC");
  const std::string text = "\xEF\xBB\xBF" + std::string(kEbayListingsHeader) +
                           "\r\n"
                           "225123456789,Brass lamp,,0042,0,AUCTION,USD,10.00,,,$1,045.50,1,3,7,Jun-22-26 "
                           "16:00:01 PDT,Jun-29-26 16:00:01 PDT\r\n"
                           "025123456790,Oak chair,,0043,1,AUCTION,USD,10.00,,,21.00,0,1,2,,\r\n"
                           "225123456791,Quiet,,0044,1,AUCTION,USD,10.00,,,10.00,0,0,0,,\r\n";
  // "$1,045.50" is one quoted cell in a real report; written bare, the comma splits it.
  const std::string quoted = [&] {
    std::string out = text;
    out.replace(out.find("$1,045.50"), 9, "\"$1,045.50\"");
    return out;
  }();
  const ReadReport report = must_read(quoted);
  EXPECT_EQ(report.kind, "EBAY_LISTINGS");
  EXPECT_EQ(report.source.platform, domain::Platform::Ebay);
  EXPECT_FALSE(report.source.by_title);
  ASSERT_EQ(report.rows.size(), 3u);

  const ReportRow& sold = report.rows[0];
  EXPECT_EQ(sold.line, 2);
  EXPECT_EQ(sold.lot_number, "0042");
  EXPECT_EQ(sold.listing_id, "225123456789");
  ASSERT_TRUE(sold.sale);
  EXPECT_EQ(sold.sale->price, 104550);
  // PDT is seven hours behind UTC, so 16:00:01 becomes 23:00:01 on the same day.
  EXPECT_EQ(format_utc(*sold.sale->at), "2026-06-29T23:00:01.000Z");
  EXPECT_EQ(format_utc(*sold.started_at), "2026-06-22T23:00:01.000Z");
  EXPECT_EQ(sold.bidding, (ReportRow::Bidding{7, 104550}));

  const ReportRow& bidding = report.rows[1];
  EXPECT_FALSE(bidding.sale);
  EXPECT_EQ(bidding.listing_id, "025123456790");  // text: the leading zero stays
  EXPECT_EQ(bidding.bidding, (ReportRow::Bidding{2, 2100}));
  // No bids: the current price is the start price, not a bid.
  EXPECT_EQ(report.rows[2].bidding, (ReportRow::Bidding{0, std::nullopt}));
}

// A fault marks a record with a cell that cannot be read; a skip marks one that is no sale. Both
// keep their place in `rows`, so the indexes below follow the records, less the blank one.
TEST(ReportFormats, RowsThatAreNoSaleOrCannotBeReadSayWhy) {
  const std::string ebay = std::string(kEbayListingsHeader) +
                           "\n"
                           "2.25123E+11,Mangled,,0045,1,AUCTION,USD,10.00,,,12.00,0,0,0,,\n"
                           "225123456792,Bad price,,0046,1,AUCTION,USD,10.00,,,12.5O,1,0,0,,\n"
                           "225123456793,Bad date,,0047,1,AUCTION,USD,10.00,,,12.00,1,0,1,,yesterday\n"
                           "225123456794,No price,,0048,1,AUCTION,USD,10.00,,,,1,0,1,,\n"
                           ",,,,,,,,,,,,,,,\n"
                           "3 record(s) downloaded\n";
  // The first four records have one bad cell each: an item number in exponent form, which has lost
  // digits, a letter O in the price, a word for a date, and no price.
  const ReadReport report = must_read(ebay);
  ASSERT_EQ(report.rows.size(), 5u);  // the blank record is no row
  EXPECT_TRUE(report.rows[0].fault && report.rows[0].fault->starts_with("Item number \"2.25123E+11\""));
  EXPECT_EQ(report.rows[1].fault, "Current price \"12.5O\" is not an amount of dollars");
  EXPECT_TRUE(report.rows[2].fault && report.rows[2].fault->starts_with("End date \"yesterday\" is not a date"));
  EXPECT_EQ(report.rows[3].fault, "Current price is empty");
  // Header 1, items 2 to 5, blank record 6, download count 7: the blank record gives no row but
  // still counts as a line.
  EXPECT_EQ(report.rows[4].line, 7);
  EXPECT_TRUE(report.rows[4].skip);

  const ReadReport whatnot = must_read(
      "order id,order numeric id,buyer,product name,processed date,status,subtotal,shipping,taxes,total,sku\n"
      "W1,1,ann_b,Brass lamp,2026-06-29 16:00,completed,$45.00,5.00,0,50.00,\n"
      "W2,2,bo,Oak chair,2026-06-29 16:05,Cancelled,$30.00,5.00,0,35.00,0043\n"
      "W3,3,cy,Giveaway pin,2026-06-29 16:06,completed,$0.00,0,0,0,\n");
  EXPECT_EQ(whatnot.kind, "WHATNOT_ORDERS");
  EXPECT_TRUE(whatnot.source.by_title);
  ASSERT_EQ(whatnot.rows.size(), 3u);
  EXPECT_EQ(whatnot.rows[0].title, "Brass lamp");
  // An empty sku leaves the lot number unset, not an empty string, so this row has only its title
  // to go by.
  EXPECT_EQ(whatnot.rows[0].lot_number, std::nullopt);
  // 4500 is the subtotal of $45.00, not the total of $50.00. The time is copied from the row
  // itself, so only price and buyer are compared.
  EXPECT_EQ(whatnot.rows[0].sale, (ReportRow::Sale{4500, "ann_b", whatnot.rows[0].sale->at}));
  EXPECT_EQ(whatnot.rows[1].skip, "The order is cancelled: no sale");
  EXPECT_EQ(whatnot.rows[2].skip, "Sold for $0.00: a giveaway is no sale");

  // One order over two records: the first carries the order's total, the second its item. Were the
  // first read as a sale too, the order would count twice.
  const ReadReport orders = must_read(
      "Sales Record Number,Order Number,Buyer Username,Buyer Name,Item Number,Item Title,Custom Label,Quantity,"
      "Sold For,Total Price,Sale Date\n"
      "101,05-1234-5678,,Ann B,,,,,,$60.00,Jun-29-26\n"
      "101,05-1234-5678,ann_b,Ann B,225123456789,Brass lamp,0042,1,$45.50,,Jun-29-26\n");
  EXPECT_EQ(orders.kind, "EBAY_ORDERS");
  ASSERT_EQ(orders.rows.size(), 2u);
  EXPECT_TRUE(orders.rows[0].skip);  // the order's own row: its items follow
  EXPECT_EQ(orders.rows[1].sale->buyer, "ann_b");
  EXPECT_EQ(orders.rows[1].listing_id, "225123456789");
}

TEST(ReportFormats, AnyOtherHeaderNeedsAMappingWhichIsThenFoundByItself) {
  const std::string text = "Lot #,Hammer,Paddle,When\nA12,\"1,200.00\",17,06/29/2026 4:00 PM\n";
  // With no mapping chosen and none saved, the refusal hands back the header cells as read, from
  // which a mapping can be made.
  const auto refused = read_report(text, nullptr, {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().header, (std::vector<std::string>{"Lot #", "Hammer", "Paddle", "When"}));

  // Headers match without regard to case or outer spaces: `HAMMER` fits `Hammer`, and ` When `
  // fits `When`. The price column, written `hammer`, is found the same way.
  const ColumnMapping mapping{.name = "Tri-County",
                              .header = {"lot #", "HAMMER", "Paddle", " When "},
                              .platform = domain::Platform::Hibid,
                              .lot_number = "Lot #",
                              .title = std::nullopt,
                              .price = "hammer",
                              .buyer = "Paddle",
                              .date = "When"};
  const ReadReport report = must_read(text, {mapping});
  EXPECT_EQ(report.kind, kMappedReport);
  EXPECT_EQ(report.name, "Tri-County");
  EXPECT_EQ(report.source.platform, domain::Platform::Hibid);
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0].lot_number, "A12");
  EXPECT_EQ(report.rows[0].sale->price, 120000);
  EXPECT_EQ(report.rows[0].sale->buyer, "17");

  // Named for a file whose header lacks one of its columns: refused by name.
  const ColumnMapping other{.name = "Other", .header = {"Lot"}, .platform = std::nullopt, .lot_number = "Lot",
                            .title = std::nullopt, .price = "Price", .buyer = std::nullopt, .date = std::nullopt};
  // This mapping is chosen by pointer, not found by its header. It wants a column `Lot`, and the
  // file's `Lot #` is not taken for it.
  const auto lacking = read_report(text, &other, {});
  ASSERT_FALSE(lacking);
  EXPECT_NE(lacking.error().message.find("\"Lot\""), std::string::npos);

  EXPECT_FALSE(read_report("", nullptr, {}));
  EXPECT_FALSE(read_report("a,\"b\nc", nullptr, {}));  // an unterminated quote
}

TEST(Mappings, AreReadBackAsSavedAndRefusedWithEveryFaultNamed) {
  const std::string good =
      R"({"mappings": [{"name": "Tri-County", "header": ["Lot #", "Hammer"], "platform": "HIBID",
          "columns": {"lotNumber": "Lot #", "title": null, "price": "Hammer", "buyer": null, "date": null}}]})";
  const auto read = read_mappings(good);
  ASSERT_TRUE(read) << read.error().message;
  // The second reading covers the null columns too: `title`, `buyer` and `date` must come back
  // unset for the two to be equal.
  const auto again = read_mappings(mappings_json(*read).dump());
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *read);
  EXPECT_EQ(read->front().platform, domain::Platform::Hibid);

  // Only the first fault of each body is compared. Case and outer spaces do not make a header cell
  // different: `a ` repeats `A` within one header, and the header ` a` repeats the whole header of
  // the mapping before it. Likewise the name `X` repeats `x`. A price without a lot number or
  // title is faulted at `columns.lotNumber`.
  const struct {
    std::string_view body, field;
  } refused[] = {
      {R"({"mappings": [{"name": " ", "header": ["A"], "columns": {"lotNumber": "A", "price": "A"}}]})",
       "mappings[0].name"},
      {R"({"mappings": [{"name": "x", "header": ["A", "a "], "columns": {"lotNumber": "A", "price": "A"}}]})",
       "mappings[0].header[1]"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"lotNumber": "B", "price": "A"}}]})",
       "mappings[0].columns.lotNumber"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"lotNumber": "A"}}]})",
       "mappings[0].columns.price"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"price": "A"}}]})",
       "mappings[0].columns.lotNumber"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "platform": "ETSY", "columns": {"title": "A", "price": "A"}}]})",
       "mappings[0].platform"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"title": "A", "price": "A", "sku": "A"}}]})",
       "mappings[0].columns.sku"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"title": "A", "price": "A"}},
                        {"name": "X", "header": ["B"], "columns": {"title": "B", "price": "B"}}]})",
       "mappings[1].name"},
      {R"({"mappings": [{"name": "x", "header": ["A"], "columns": {"title": "A", "price": "A"}},
                        {"name": "y", "header": [" a"], "columns": {"title": "a", "price": "a"}}]})",
       "mappings[1].header"},
  };
  for (const auto& c : refused) {
    const auto result = read_mappings(c.body);
    ASSERT_FALSE(result) << c.body;
    ASSERT_FALSE(result.error().fields.empty()) << c.body;
    EXPECT_EQ(result.error().fields.front().field, c.field) << c.body;
  }
  const auto not_json = read_mappings("[1]");
  ASSERT_FALSE(not_json);
  EXPECT_TRUE(not_json.error().fields.empty());
}

}  // namespace
}  // namespace gavelry::api
