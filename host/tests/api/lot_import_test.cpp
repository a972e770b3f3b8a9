// Reading a CSV file of lots: what the lots export writes reads back, and
// every fault is named by row and column.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/csv_export.hpp"
#include "api/lot_import.hpp"
#include "codecs/date_time.hpp"

namespace gavelry::api {

// Found by gtest beside the type, so a failing list reads as text.
void PrintTo(const ImportFault& f, std::ostream* out) {
  *out << "{" << f.row << ", " << f.column << ", " << f.field << ", " << f.message << "}";
}

namespace {

using domain::Lot;
using domain::LotStatus;
using domain::Platform;

// The machine's zone: the files' times here carry their offsets.
const domain::LocalTime& machine = domain::system_local_time();

// The id does double duty: it ends the lot number and shifts the creation time, so lots built with
// different ids differ in both. Id 1 gives AL-20261201-0001; the fixed zeros keep that four-digit
// ending only for ids below 10. Fields not set here keep the defaults of Lot.
Lot lot(domain::RecordId id, std::string title, Platform platform, domain::Cents price) {
  Lot out;
  out.id = id;
  out.lot_number = "AL-20261201-000" + std::to_string(id);
  out.title = std::move(title);
  out.platform = platform;
  out.starting_price = price;
  out.created_at = 1796083200000 + id;
  out.updated_at = out.created_at;
  return out;
}

// Lots whose text a CSV file or a spreadsheet could mangle.
std::vector<Lot> tricky_lots() {
  std::vector<Lot> lots;
  lots.push_back(lot(1, "Chair, oak", Platform::Hibid, 1050));
  // One cell holds doubled quotes, a CR LF and a bare LF, so the reader must not take a line end
  // inside quotes for the end of a record.
  lots.back().description = "Says \"antique\",\r\nsecond line\nthird line";
  lots.back().reserve_price = 99999;
  lots.back().item_count = 4;
  // This title, the description below it and the title "-" begin with characters a spreadsheet may
  // take for a formula. Whatever the export does to such text, the import has to undo it exactly.
  lots.push_back(lot(2, "=HYPERLINK(\"http://x\")", Platform::Whatnot, 0));
  lots.back().description = "-10% off, @home, +1";
  // The last three digits are not zero, so a round trip that dropped milliseconds would fail.
  lots.back().scheduled_at = 1797345000123;
  lots.back().status = LotStatus::Sold;  // status, bids and winner are the file's, not kept
  lots.back().current_bid = 5000;
  lots.back().bid_count = 3;
  lots.back().winning_bid = 5000;
  lots.back().winner_name = "=evil()";
  // The title mixes UTF-8 sequences of four, three and two bytes, and the price is the smallest
  // above zero, one cent.
  lots.push_back(lot(3, "Vase \xF0\x9F\x8F\xBA \xE2\x80\x94 caf\xC3\xA9", Platform::Pellora, 1));
  lots.back().description = "\tindented\r";
  // The apostrophe is part of the title, so the import may not strip it as if the export had put
  // it there. The price is 1,000,000,000.00 dollars in cents, the top of the range that the price
  // fault message states.
  lots.push_back(lot(4, "'=kept as typed", Platform::Other, 100'000'000'000));
  // Outer blanks in a description must survive, unlike those around a title, which the import
  // trims.
  lots.back().description = "  leading and trailing blanks  ";
  lots.push_back(lot(5, "-", Platform::Proxibid, 12));
  // An empty string is not the same as no description here, but the two look alike in a CSV cell;
  // the round trip below expects none.
  lots.back().description = "";
  return lots;
}

// A description as the store keeps it: CR LF and a lone CR as LF.
std::optional<std::string> as_kept(const std::optional<std::string>& description) {
  if (!description) return description;
  std::string out;
  for (std::size_t i = 0; i < description->size(); ++i) {
    const char c = (*description)[i];
    // The CR of a pair is dropped and the LF after it is copied on the next turn, so "a\r\nb"
    // becomes "a\nb" and not "a\n\nb". The bound check comes first so that a CR in last place, as
    // in "\tindented\r", is not read past and becomes LF.
    if (c == '\r' && i + 1 < description->size() && (*description)[i + 1] == '\n') continue;
    out += c == '\r' ? '\n' : c;
  }
  return out;
}

TEST(LotImport, ReadsBackWhatTheExportWrites) {
  const std::vector<Lot> lots = tricky_lots();
  for (const std::string prefix : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(prefix.empty() ? "plain" : "with a byte-order mark");
    const LotImport imported = read_lot_import(prefix + lots_csv(lots), machine);
    // The message reads the first fault only when the assertion fails, and then there is at least
    // one.
    ASSERT_EQ(imported.faults.size(), 0u) << imported.faults[0].column << ": " << imported.faults[0].message;
    // A fatal check, since the loop below indexes the imported rows by the position of the
    // exported lots.
    ASSERT_EQ(imported.rows.size(), lots.size());
    for (std::size_t i = 0; i < lots.size(); ++i) {
      SCOPED_TRACE(lots[i].title);
      const ImportRow& row = imported.rows[i];
      // The header is row 1, so the first lot is row 2. Rows are records, not lines of text: the
      // first lot's description spans three lines, yet the second lot is still row 3.
      EXPECT_EQ(row.row, static_cast<std::int64_t>(i) + 2);
      EXPECT_EQ(row.lot.title, lots[i].title);
      // An empty description exports as an empty cell, which reads as none;
      // its line ends come back as the store keeps them, LF.
      EXPECT_EQ(row.lot.description, lots[i].description == "" ? std::nullopt : as_kept(lots[i].description));
      EXPECT_EQ(row.lot.platform, lots[i].platform);
      EXPECT_EQ(row.lot.starting_price, lots[i].starting_price);
      EXPECT_EQ(row.lot.reserve_price, lots[i].reserve_price);
      EXPECT_EQ(row.lot.item_count, lots[i].item_count);
      EXPECT_EQ(row.lot.scheduled_at, lots[i].scheduled_at);
      // The exported lot number comes back beside the lot, in its own field, not as the number of
      // the new lot.
      EXPECT_EQ(row.file_lot_id, lots[i].lot_number);
    }
  }
}

TEST(LotImport, TakesAMinimalFileWithLineFeedsAndDefaults) {
  // The columns stand in another order than in the other tests, so cells must be matched by header
  // name. The last record has no line end and must still be read.
  const LotImport imported = read_lot_import(
      "startingPrice,title,platform\n"
      "10,Lamp,HIBID\n"
      "\n"
      ",,\n"
      "0.5,  Rug  ,OTHER", machine);
  ASSERT_EQ(imported.fault_count, 0u);
  // Both the empty line and the record of empty cells are skipped without a fault, though required
  // cells are empty in them.
  ASSERT_EQ(imported.rows.size(), 2u);
  EXPECT_EQ(imported.rows[0].row, 2);
  EXPECT_EQ(imported.rows[0].lot.starting_price, 1000);
  EXPECT_EQ(imported.rows[0].lot.item_count, 1);
  EXPECT_EQ(imported.rows[0].lot.description, std::nullopt);
  EXPECT_EQ(imported.rows[0].file_lot_id, std::nullopt);
  EXPECT_EQ(imported.rows[1].row, 5);  // blank records count
  EXPECT_EQ(imported.rows[1].lot.title, "Rug");
  EXPECT_EQ(imported.rows[1].lot.starting_price, 50);
}

std::vector<ImportFault> faults_of(std::string_view csv) {
  // The checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a
  // value. The count equals the list's size only while the faults stay within kMaxImportFaults, so
  // a test that passes that limit has to call read_lot_import itself.
  const LotImport imported = read_lot_import(csv, machine);
  EXPECT_TRUE(imported.rows.empty()) << "a file with faults yields no lots";
  EXPECT_EQ(imported.fault_count, imported.faults.size());
  return imported.faults;
}

TEST(LotImport, ListsEveryFaultByRowAndColumn) {
  // Row 2 is valid, yet it yields no lot, because one fault anywhere empties the result. The last
  // record has nine cells under eight columns.
  const std::string csv =
      "title,platform,startingPrice,reservePrice,itemCount,scheduledAt,description,lotId\r\n"
      "Good,HIBID,1,,,,,AL-1\r\n"
      "  ,ETSY,1.005,-1,0,tomorrow,,\r\n"
      "Fine,WHATNOT,,,,2026-02-30T10:00,,\r\n"
      "Also fine,OTHER,2,,200000,,,\r\n"
      "Extra,OTHER,2,,,,,,surplus\r\n";
  // The vectors are compared in order: by row, then by the header's column order. The blank title
  // therefore comes first in row 3, though another check finds it.
  const std::vector<ImportFault> expected = {
      {3, "title", "title", "must not be blank"},  // the domain's check, beside the cells' own faults
      {3, "platform", "platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER"},
      {3, "startingPrice", "startingPrice", "must have at most 2 decimal places"},
      {3, "reservePrice", "reservePrice", "must be from 0 to 1,000,000,000.00 dollars"},
      {3, "itemCount", "itemCount", "must be a whole number from 1 to 100,000"},
      {3, "scheduledAt", "scheduledAt",
       "must be a date and time such as 2026-12-15T14:30 (local time) or 2026-12-15T14:30:00Z"},
      {4, "startingPrice", "startingPrice", "is required"},
      {4, "scheduledAt", "scheduledAt", "is not a real date and time"},
      {5, "itemCount", "itemCount", "must be a whole number from 1 to 100,000"},
      {6, "", "", "cell 9 lies beyond the last column of the header"},
  };
  EXPECT_EQ(faults_of(csv), expected);
}

TEST(LotImport, ADomainCheckNamesTheColumnAsTheHeaderSpellsIt) {
  // Blanks around a header name are dropped both for matching and in the fault, which says "title"
  // and not " title ".
  EXPECT_EQ(faults_of(" title ,platform,startingPrice\r\n   ,HIBID,1\r\n"),
            (std::vector<ImportFault>{{2, "title", "title", "must not be blank"}}));
}

TEST(LotImport, HeaderFaults) {
  // Header faults carry row 1. Cells under an unknown, nameless or repeated column add no faults
  // of their own, and a missing required column is reported once, not again for each record.
  const struct {
    std::string name, csv;
    std::vector<ImportFault> faults;
  } cases[] = {
      {"unknown and nameless columns",
       "title,platform,startingPrice,colour,\r\nLamp,HIBID,1,red,\r\n",
       {{1, "colour", "colour", "is not a column of a lot"}, {1, "", "", "column 5 has no name"}}},
      {"a column twice",
       "title,platform,startingPrice,title\r\nLamp,HIBID,1,Lamp\r\n",
       {{1, "title", "title", "is a column named more than once"}}},
      {"required columns missing",
       "description,lotId\r\nx,y\r\n",
       {{1, "title", "title", "is a required column, missing from the header"},
        {1, "platform", "platform", "is a required column, missing from the header"},
        {1, "startingPrice", "startingPrice", "is a required column, missing from the header"}}},
      {"cells still checked when a column is missing",
       "title,startingPrice\r\nLamp,abc\r\n",
       {{1, "platform", "platform", "is a required column, missing from the header"},
        {2, "startingPrice", "startingPrice", "must be a number"}}},
      {"an empty file",
       "",
       {{1, "title", "title", "is a required column; the file has no header"},
        {1, "platform", "platform", "is a required column; the file has no header"},
        {1, "startingPrice", "startingPrice", "is a required column; the file has no header"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(faults_of(c.csv), c.faults);
  }
}

TEST(LotImport, BadQuotingIsAFaultBesideTheRowsBefore) {
  // The quoted cell closes after 2 and is then followed by x. The fault found earlier in row 2 is
  // still listed, and the quoting fault names the column in which the quote went wrong.
  EXPECT_EQ(faults_of("title,platform,startingPrice\r\n"
                      "Lamp,ETSY,1\r\n"
                      "Rug,HIBID,\"2\"x\r\n"
                      "Vase,HIBID,3\r\n"),
            (std::vector<ImportFault>{
                {2, "platform", "platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER"},
                {3, "startingPrice", "startingPrice",
                 "the file has a quote out of place: a quoted cell must start with its quote, end with one before "
                 "the next comma or line end, and double every quote inside"}}));
  // The quote is never closed, so there are no column names to report and the column stays empty.
  // This one fault stands alone: the required columns are not also listed as missing.
  const std::vector<ImportFault> in_header = faults_of("title,\"platform\r\n");
  ASSERT_EQ(in_header.size(), 1u);
  EXPECT_EQ(in_header[0].row, 1);
  EXPECT_EQ(in_header[0].column, "");
}

TEST(LotImport, ManyFaultsAreCountedAndTheFirstThousandListed) {
  std::string csv = "title,platform,startingPrice\r\n";
  // Each record has exactly one fault, its platform, so faults and records can be counted against
  // each other.
  for (int i = 0; i < 1500; ++i) csv += "Lamp,ETSY,1\r\n";
  const LotImport imported = read_lot_import(csv, machine);
  EXPECT_EQ(imported.fault_count, 1500u);
  EXPECT_EQ(imported.faults.size(), kMaxImportFaults);
  // The nth record is row n + 1, so with a limit of 1,000 the last fault listed is in row 1001.
  // This shows that the earliest faults are kept and the later ones only counted.
  EXPECT_EQ(imported.faults.back().row, static_cast<std::int64_t>(kMaxImportFaults) + 1);
  EXPECT_TRUE(imported.rows.empty());
}

}  // namespace
}  // namespace gavelry::api
