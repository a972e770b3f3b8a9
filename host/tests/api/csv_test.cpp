// CSV text both ways: the writer's quoting and formula guard, and the strict
// reader's records, row numbers and faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/csv_export.hpp"
#include "api/csv_reader.hpp"
#include "codecs/csv_writer.hpp"
#include "codecs/formula_guard.hpp"

namespace gavelry::api {

using codecs::CsvWriter;
using codecs::guard_formula;
using codecs::unguard_formula;
namespace {

// Only the first character decides the guard, so a=b and a cell that starts with a space stay as
// they are. The apostrophe goes on before the quoting: "\rreturn" becomes '\rreturn, and the
// carriage return then puts quotes round the whole cell. An apostrophe already in front of a
// formula character gets a second one.
TEST(CsvWriter, QuotesGuardsOrLeavesEachCell) {
  const struct {
    std::string value;
    std::string as_text;   // written by text(): guarded
    std::string as_plain;  // written by plain(): as is
  } cases[] = {
      {"", "", ""},
      {"Lamp", "Lamp", "Lamp"},
      {"a, b", "\"a, b\"", "\"a, b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\"", "\"lf\nonly\""},
      {"=SUM(A1)", "'=SUM(A1)", "=SUM(A1)"},
      {"+1", "'+1", "+1"},
      {"-5 off", "'-5 off", "-5 off"},
      {"@cmd", "'@cmd", "@cmd"},
      {"\ttabbed", "'\ttabbed", "\ttabbed"},
      {"\rreturn", "\"'\rreturn\"", "\"\rreturn\""},
      {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"", "\"=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"'=already", "''=already", "'=already"},  // so that the import's unguarding gives it back
      {"''-twice", "'''-twice", "''-twice"},
      {"'plain", "'plain", "'plain"},
      {"a=b", "a=b", "a=b"},
      {" =spaced", " =spaced", " =spaced"},
      {"Vase \xF0\x9F\x8F\xBA", "Vase \xF0\x9F\x8F\xBA", "Vase \xF0\x9F\x8F\xBA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CsvWriter text;
    text.text(c.value).end_row();
    EXPECT_EQ(text.take(), c.as_text + "\r\n");
    CsvWriter plain;
    plain.plain(c.value).end_row();
    EXPECT_EQ(plain.take(), c.as_plain + "\r\n");
    // What an export guards, an import must give back unchanged, for each value in the table.
    EXPECT_EQ(unguard_formula(guard_formula(c.value)), c.value);
  }
}

TEST(CsvWriter, SeparatesCellsAndEndsRecordsWithCrlf) {
  CsvWriter out;
  out.plain("a").empty().text("c").end_row();
  // Two empty cells need one comma between them, so the record is not mistaken for a blank line.
  out.empty().empty().end_row();
  EXPECT_EQ(out.take(), "a,,c\r\n,\r\n");
}

// One apostrophe comes off, and only where a formula character follows the apostrophes: ''=1
// becomes '=1, while 'a and a lone apostrophe stay, as the guard would not have added theirs.
TEST(FormulaGuard, OnlyTheGuardsApostropheComesOff) {
  const struct {
    std::string cell, unguarded;
  } cases[] = {{"'=1", "=1"},   {"'+1", "+1"}, {"'-1", "-1"},   {"'@a", "@a"},     {"'\tx", "\tx"}, {"'\rx", "\rx"},
               {"''=1", "'=1"}, {"'''@1", "''@1"}, {"'", "'"},  {"'a", "'a"},    {"''", "''"},      {"=1", "=1"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(unguard_formula(c.cell), c.unguarded) << c.cell;
}

// Checks the exports on top of the cell rules above: text columns are guarded and quoted as
// needed, amounts in hundredths get two decimals, and times are UTC with milliseconds.
TEST(CsvExport, LotAndBidWithEveryField) {
  domain::Lot lot;
  lot.id = 7;
  lot.lot_number = "AL-20261215-0001";
  lot.platform = domain::Platform::Pellora;
  lot.title = "Tool pallet";
  lot.description = "Mixed, \"hand\" tools";
  lot.item_count = 3;
  lot.starting_price = 4528050;
  lot.reserve_price = 1999;
  lot.current_bid = 29;
  lot.bid_count = 2;
  lot.status = domain::LotStatus::Sold;
  lot.scheduled_at = 1797345000000;
  lot.created_at = 1709208000123;
  lot.updated_at = 1797345000001;
  lot.winning_bid = 0;
  lot.winner_name = "@Ann";
  lot.started_at = 1;  // not exported
  lot.ended_at = 2;
  EXPECT_EQ(lots_csv({lot}),
            "id,lotId,platform,title,description,itemCount,startingPrice,reservePrice,currentBid,bidCount,status,"
            "scheduledAt,createdAt,updatedAt,winningBid,winnerName\r\n"
            "7,AL-20261215-0001,PELLORA,Tool pallet,\"Mixed, \"\"hand\"\" tools\",3,45280.50,19.99,0.29,2,SOLD,"
            "2026-12-15T14:30:00.000Z,2024-02-29T12:00:00.123Z,2026-12-15T14:30:00.001Z,0.00,'@Ann\r\n");

  domain::Bid bid;
  bid.id = 12;
  bid.lot_number = lot.lot_number;
  // This id and the bidder's name show the two treatments apart: the plus gets an apostrophe and
  // no quotes, the comma gets quotes and no apostrophe.
  bid.bidder_id = "+44 700";
  bid.bidder_name = "Bo, Jr.";
  bid.platform = domain::Platform::Whatnot;
  bid.amount = 100;
  bid.bid_at = 1797345000999;
  bid.is_winning = true;
  bid.is_auto_bid = true;
  EXPECT_EQ(bids_csv({bid}),
            "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid\r\n"
            "12,AL-20261215-0001,'+44 700,\"Bo, Jr.\",WHATNOT,1.00,2026-12-15T14:30:00.999Z,true,true\r\n");
  EXPECT_EQ(bids_csv({}), "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid\r\n");
}

// A record as the tables below write it, so that the expected rows can be given in braces and
// compared in one step.
struct Record {
  std::int64_t row;
  std::vector<std::string> cells;
  bool operator==(const Record&) const = default;
};
// GoogleTest finds this through the type's namespace and uses it in failure messages, as "row 2:
// [c] [d]".
void PrintTo(const Record& r, std::ostream* out) {
  *out << "row " << r.row << ":";
  for (const auto& c : r.cells) *out << " [" << c << "]";
}

// Keeps the row number and the cells of each record; the fault is checked apart from them.
std::vector<Record> records_of(const CsvTable& table) {
  std::vector<Record> out;
  for (const auto& r : table.records) out.push_back({r.row, r.cells});
  return out;
}

TEST(CsvReader, ReadsRecordsAndNumbersThemLikeASpreadsheet) {
  const struct {
    std::string name, text;
    std::vector<Record> records;
  } cases[] = {
      {"crlf", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"lf and no final line end", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"cr alone", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
      {"byte-order mark", "\xEF\xBB\xBFtitle,x\r\n1,2\r\n", {{1, {"title", "x"}}, {2, {"1", "2"}}}},
      {"a mark inside is data", "a,\xEF\xBB\xBF" "b\r\n", {{1, {"a", "\xEF\xBB\xBF" "b"}}}},
      {"quoted comma, quote and line ends", "\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\nz\"\r\n",
       {{1, {"a,b", "say \"hi\"", "x\r\ny\nz"}}}},
      {"a line end inside quotes is one record",
       "h\r\n\"1\r\n2\"\r\nnext\r\n",
       {{1, {"h"}}, {2, {"1\r\n2"}}, {3, {"next"}}}},
      {"blank lines count but are skipped", "h\r\n\r\n,,\r\nx\n\ny", {{1, {"h"}}, {4, {"x"}}, {6, {"y"}}}},
      {"spaces are data", " a , \"b\"\r\n", {}},  // a quote after a space is out of place
      {"empty quoted cells", "\"\",\"\",x\r\n", {{1, {"", "", "x"}}}},
      {"nothing", "", {}},
      {"ragged records", "a,b,c\r\nd\r\n", {{1, {"a", "b", "c"}}, {2, {"d"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvTable table = read_csv(c.text);
    EXPECT_EQ(records_of(table), c.records);
    // The one faulty row is recognised by its name, so renaming it in the table means changing
    // this text too.
    EXPECT_EQ(table.fault.has_value(), c.name == "spaces are data");
  }
}

// The records before the fault are kept and nothing after it is read. A row counts from 1 but a
// cell from 0: in c,d"e on the second line the fault is at row 2, cell 1. A quote that is never
// closed takes in the rest of the text and is reported at the cell where it opened.
TEST(CsvReader, StopsAtAQuoteOutOfPlaceAndSaysWhere) {
  const struct {
    std::string name, text;
    std::size_t records_before;
    std::int64_t row;
    std::size_t cell;
    std::string says;
  } cases[] = {
      {"quote inside a bare cell", "a,b\r\nc,d\"e\r\nf,g\r\n", 1, 2, 1, "quote out of place"},
      {"text after the closing quote", "a,b\r\n\"c\"x,d\r\n", 1, 2, 0, "quote out of place"},
      {"space before the opening quote", "a, \"b\"\r\n", 0, 1, 1, "quote out of place"},
      {"unclosed at the end", "a,b\r\nc,\"d\r\ne,f\r\n", 1, 2, 1, "closing quote is missing"},
      {"after a quoted line end", "\"a\r\nb\",c\r\nd\"\r\n", 1, 2, 0, "quote out of place"},
      {"after blank lines", "a\r\n\r\n\r\nb\"\r\n", 1, 4, 0, "quote out of place"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvTable table = read_csv(c.text);
    EXPECT_EQ(table.records.size(), c.records_before);
    // Stops here if there is no fault, since the lines below read through it.
    ASSERT_TRUE(table.fault.has_value());
    EXPECT_EQ(table.fault->row, c.row);
    EXPECT_EQ(table.fault->cell, c.cell);
    // Looks for a part of the message, so its other words may change.
    EXPECT_NE(table.fault->message.find(c.says), std::string::npos) << table.fault->message;
  }
}

}  // namespace
}  // namespace gavelry::api
