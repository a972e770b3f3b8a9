// The CSV routes as whole answers over the fake store: the two exports, the
// lots import (checked only, or done), its refusals and the body limits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/body_limits.hpp"
#include "api/csv_export.hpp"
#include "codecs/date_time.hpp"
#include "api_fixture.hpp"
#include "../time_zone.hpp"

namespace gavelry::api {
namespace {

using codecs::parse_date_time;
using nlohmann::json;
using testing::ApiTest;
using testing::body_of;
using testing::request;
using testing::text_of;

// The machine's zone, which TimeZone sets through TZ.
const domain::LocalTime& machine = domain::system_local_time();

constexpr const char* kCsv = "text/csv";

// Gives a readable text for a missing header, so that a comparison fails with a message instead of
// reading through a null pointer.
std::string header_of(const serve::Response& response, std::string_view name) {
  const std::string* value = response.header(name);
  return value ? *value : "(none)";
}

// The name uses local time cut to the whole second: 20:30:00.400 UTC is 15:30:00 in New York,
// which is five hours behind in December. The platform is put in small letters, and the last
// argument chooses .zip or .csv.
TEST(ExportFileName, AListingFileNamesItsPlatformAndTheLocalSecond) {
  testing::TimeZone zone("America/New_York");
  const domain::TimeMs now = *parse_date_time("2026-12-17T20:30:00.400Z", machine);  // 15:30 in New York
  EXPECT_EQ(export_file_name("WHATNOT", now, true), "gavelry-whatnot-20261217-153000.zip");
  EXPECT_EQ(export_file_name("EBAY", now, false), "gavelry-ebay-20261217-153000.csv");
  EXPECT_EQ(export_file_name("PROXIBID", now + 1'000, false), "gavelry-proxibid-20261217-153001.csv");
}

// The clock is set where the two calendars differ, the 16th in UTC but still the 15th in New York.
// The file name must take the local day, while the times in the cells stay in UTC with
// milliseconds.
TEST_F(ApiTest, ExportsAreCsvFilesNamedForTheLocalDay) {
  testing::TimeZone zone("America/New_York");
  clock.time = *parse_date_time("2026-12-16T03:00:00Z", machine);  // 22:00 on the 15th in New York
  // The comma and the quotes force the cell to be quoted, with each inner quote doubled. The price
  // of 1250 is written as 12.50.
  store.lots[0].description = "Oak, \"old\"";
  store.lots[0].starting_price = 1250;
  store.lots[0].created_at = store.lots[0].updated_at = *parse_date_time("2026-12-14T09:00:00Z", machine);
  // A leading "=" would make a spreadsheet treat the name as a formula, so the export is expected
  // to put an apostrophe before it.
  store.bids[0].bidder_name = "=Ann";
  store.bids[0].bid_at = *parse_date_time("2026-12-14T10:00:00.5Z", machine);
  const struct {
    std::string path, file, text;
  } cases[] = {
      {"/api/export/lots.csv", "gavelry-lots-20261215.csv",
       "id,lotId,platform,title,description,itemCount,startingPrice,reservePrice,currentBid,bidCount,status,"
       "scheduledAt,createdAt,updatedAt,winningBid,winnerName\r\n"
       "1,AL-20261214-0001,OTHER,First,\"Oak, \"\"old\"\"\",1,12.50,,,0,DRAFT,,2026-12-14T09:00:00.000Z,"
       "2026-12-14T09:00:00.000Z,,\r\n"},
      {"/api/export/bids.csv", "gavelry-bids-20261215.csv",
       "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid\r\n"
       "1,AL-20261214-0001,b-1,'=Ann,OTHER,5.00,2026-12-14T10:00:00.500Z,false,false\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const serve::Response response = handle(request("GET", c.path));
    check_shape(response);
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(header_of(response, "Content-Type"), "text/csv; charset=utf-8");
    EXPECT_EQ(header_of(response, "Content-Disposition"), "attachment; filename=\"" + c.file + "\"");
    EXPECT_EQ(text_of(response), c.text);
  }
}

// The copy is added before the first lot is changed, so the store holds lot 9 and then lot 1, and
// the file must list them in that order. Searching for the line break with the id finds the start
// of a row, not a digit inside another cell.
TEST_F(ApiTest, ExportsKeepTheStoresNewestFirstOrder) {
  store.lots.push_back(store.lots[0]);
  store.lots[0].id = 9;
  store.lots[0].title = "Newest";
  const std::string text = text_of(handle(request("GET", "/api/export/lots.csv")));
  EXPECT_LT(text.find("\r\n9,"), text.find("\r\n1,"));
  store.failure = Error{ErrorKind::Unavailable, "busy", {}};
  EXPECT_EQ(status_of(request("GET", "/api/export/lots.csv")), 503);
  EXPECT_EQ(status_of(request("GET", "/api/export/bids.csv")), 503);
}

// Begins with a UTF-8 byte order mark, which must not end up in the first column's name. One row
// carries a lot number and no schedule, the other a schedule and no lot number, so both optional
// cells are tried filled and empty.
const std::string kGoodFile =
    "\xEF\xBB\xBFtitle,platform,startingPrice,scheduledAt,lotId\r\n"
    "Lamp,HIBID,10,,AL-20261201-0003\r\n"
    "Rug,OTHER,2.5,2026-12-20T09:00:00Z,\r\n";

// Rows are counted with the header as row 1, so the first lot is row 2. A row with a schedule is
// reported as SCHEDULED and one without as DRAFT; lotId stays null because no number is given out
// in a dry run.
TEST_F(ApiTest, ADryRunChecksEveryRowAndWritesNothing) {
  const auto before = store.lots;
  const serve::Response response = handle(request("POST", "/api/import/lots?dryRun=true", kGoodFile, kCsv));
  check_shape(response);
  ASSERT_EQ(response.status, 200);
  EXPECT_EQ(body_of(response), json::parse(R"({
    "dryRun": true, "created": 0,
    "lots": [
      {"row": 2, "title": "Lamp", "platform": "HIBID", "startingPrice": 10, "status": "DRAFT",
       "fileLotId": "AL-20261201-0003", "lotId": null},
      {"row": 3, "title": "Rug", "platform": "OTHER", "startingPrice": 2.5, "status": "SCHEDULED",
       "fileLotId": null, "lotId": null}],
    "errors": [],
    "note": "Every row becomes a new lot with a new lot number; lot numbers in the file are not kept."})"));
  // Both checks are wanted: the first shows that the lots are unchanged, the second that the store
  // was not even asked to create any.
  EXPECT_EQ(store.lots, before);
  EXPECT_EQ(store.create_lots_calls, 0);
}

// The zone is pinned because new lot numbers carry the local day. The clock stands at 14:30 UTC on
// the 15th, which is already the 16th in a zone ten hours ahead.
TEST_F(ApiTest, AnImportCreatesEveryRowInOneCallWithFreshNumbers) {
  testing::TimeZone zone("UTC");
  // Leaving dryRun out means the same as false: the import is done.
  for (const std::string query : {"?dryRun=false", ""}) {
    SCOPED_TRACE(query);
    // Starts each round from a new store, since the round before left two more lots and a counted
    // call in it.
    seed();
    const serve::Response response = handle(request("POST", "/api/import/lots" + query, kGoodFile, kCsv));
    check_shape(response);
    ASSERT_EQ(response.status, 200);
    const json body = body_of(response);
    EXPECT_EQ(body["dryRun"], false);
    EXPECT_EQ(body["created"], 2);
    ASSERT_EQ(body["lots"].size(), 2u);
    EXPECT_EQ(body["lots"][0]["lotId"], "AL-20261215-0002");
    EXPECT_EQ(body["lots"][0]["fileLotId"], "AL-20261201-0003");
    EXPECT_EQ(body["lots"][1]["lotId"], "AL-20261215-0003");
    EXPECT_EQ(body["lots"][1]["status"], "SCHEDULED");
    EXPECT_EQ(store.create_lots_calls, 1);
    EXPECT_EQ(store.local_day, "20261215");
    // The seeded lot and the two imported ones, which follow it in the file's order.
    ASSERT_EQ(store.lots.size(), 3u);
    EXPECT_EQ(store.lots[1].title, "Lamp");
    EXPECT_EQ(store.lots[2].scheduled_at, *parse_date_time("2026-12-20T09:00:00Z", machine));
  }
}

// The answer gathers every fault instead of stopping at the first. The unknown column is reported
// once, against the header row, though both rows have a value in it. Row 2 has no fault of its
// own, yet it is not imported either: one fault refuses the whole file.
TEST_F(ApiTest, AFileWithFaultsIs422ListingThemAndWritesNothing) {
  const std::string file =
      "title,platform,startingPrice,colour\r\n"
      "Lamp,HIBID,10,red\r\n"
      ",ETSY,ten,blue\r\n";
  for (const std::string query : {"?dryRun=true", "?dryRun=false"}) {
    SCOPED_TRACE(query);
    const auto before = store.lots;
    const serve::Response response = handle(request("POST", "/api/import/lots" + query, file, kCsv));
    check_shape(response);
    ASSERT_EQ(response.status, 422);
    const json problem = body_of(response);
    EXPECT_EQ(problem["errors"], json::parse(R"([
      {"row": 1, "column": "colour", "field": "colour", "message": "is not a column of a lot"},
      {"row": 3, "column": "title", "field": "title", "message": "must not be blank"},
      {"row": 3, "column": "platform", "field": "platform",
       "message": "must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER"},
      {"row": 3, "column": "startingPrice", "field": "startingPrice", "message": "must be a number"}])"));
    // Counts faults and not rows: one in the header and three in row 3.
    EXPECT_EQ(problem["detail"], "The file has 4 faults; nothing was imported.");
    EXPECT_EQ(store.lots, before);
    EXPECT_EQ(store.create_lots_calls, 0);
  }
}

// The content type is compared without regard to case or parameters, but as a whole, so
// "text/csvx" does not pass as a prefix match would let it. A wrong type is 415; a dryRun that is
// not exactly one true or false is 422 and names the field.
TEST_F(ApiTest, ImportRefusals) {
  const struct {
    std::string name, query, content_type;
    int status;
    std::string field;  // of the one error, when there is one
  } cases[] = {
      {"csv", "?dryRun=true", "text/csv", 200, ""},
      {"csv with a charset", "?dryRun=true", "text/csv; charset=utf-8", 200, ""},
      {"csv in capitals", "?dryRun=true", "TEXT/CSV", 200, ""},
      {"json", "?dryRun=true", "application/json", 415, ""},
      {"plain text", "?dryRun=true", "text/plain", 415, ""},
      {"a form", "?dryRun=true", "multipart/form-data; boundary=x", 415, ""},
      {"no type", "?dryRun=true", "", 415, ""},
      {"a near miss", "?dryRun=true", "text/csvx", 415, ""},
      {"dryRun yes", "?dryRun=yes", "text/csv", 422, "dryRun"},
      {"dryRun empty", "?dryRun=", "text/csv", 422, "dryRun"},
      {"dryRun twice", "?dryRun=true&dryRun=true", "text/csv", 422, "dryRun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case with an empty type sends no Content-Type header at all, because request leaves it
    // out.
    const serve::Response response = handle(request("POST", "/api/import/lots" + c.query, kGoodFile, c.content_type));
    check_shape(response);
    EXPECT_EQ(response.status, c.status);
    if (!c.field.empty()) {
      EXPECT_EQ(body_of(response)["errors"][0]["field"], c.field);
    }
  }
  // Holds for the accepted cases too, as they are all dry runs.
  EXPECT_EQ(store.create_lots_calls, 0);
}

TEST_F(ApiTest, AnImportFileMayBe32MiBAndNoMore) {
  // One lot whose description fills the file to exactly the limit: read (and
  // refused as too long a description), not turned away unread.
  std::string file = "title,platform,startingPrice,description\r\nLamp,HIBID,1,";
  // Pads the last cell, so the size counted is that of the whole file and not of the description
  // alone.
  file.resize(kMaxCsvBody, 'x');
  const serve::Response at_limit = handle(request("POST", "/api/import/lots?dryRun=true", file, kCsv));
  check_shape(at_limit);
  EXPECT_EQ(at_limit.status, 422);
  EXPECT_EQ(body_of(at_limit)["errors"][0]["field"], "description");
  file.push_back('x');
  EXPECT_EQ(status_of(request("POST", "/api/import/lots?dryRun=true", file, kCsv)), 413);
  // The size is judged before the type: an oversized body sent as JSON is 413, not the 415 that a
  // small one gets.
  EXPECT_EQ(status_of(request("POST", "/api/import/lots", file, "application/json")), 413);
}

// The limit depends on the method and the path only; scheme, host and query make no difference.
// The match is exact, so "post" in small letters or a trailing slash falls back to 1 MiB. Photos
// posted to a lot have a limit of their own, 40 MiB.
TEST(BodyLimits, OnlyTheImportTakes32MiB) {
  const struct {
    std::string method, url;
    std::size_t limit;
  } cases[] = {
      {"POST", "/api/import/lots", 32u << 20},
      {"POST", "/api/import/lots?dryRun=true", 32u << 20},
      {"POST", "http://127.0.0.1:3018/api/import/lots?dryRun=false", 32u << 20},
      {"POST", "gavelry://localhost/api/import/lots", 32u << 20},
      {"PUT", "/api/import/lots", 1u << 20},
      {"post", "/api/import/lots", 1u << 20},
      {"POST", "/api/import/lots/", 1u << 20},
      {"POST", "/api/import/bids", 1u << 20},
      {"POST", "/api/lots", 1u << 20},
      {"PATCH", "/api/lots/1", 1u << 20},
      {"GET", "/api/export/lots.csv", 1u << 20},
      {"POST", "/index.html", 1u << 20},
      {"POST", "/api/lots/3/photos", 40u << 20},
      {"POST", "gavelry://localhost/api/lots/3/photos", 40u << 20},
      {"PATCH", "/api/lots/3/photos", 1u << 20},
      {"POST", "/api/photos/3", 1u << 20},
  };
  for (const auto& c : cases) EXPECT_EQ(max_body_bytes(c.method, c.url), c.limit) << c.method << " " << c.url;
  // Ties the constant to the 1 MiB that the cases above expect as the fallback.
  EXPECT_EQ(kMaxJsonBody, 1u << 20);
}

// The title starts with "=" and holds a comma and quotes, so whatever the export adds to protect
// it must be taken off again by the import. The price must survive exactly: 1999 is written as
// 19.99 and read back as 1999. The winner's name is in the file but must not reach the new lot.
TEST_F(ApiTest, WhatTheLotsExportWritesTheImportTakesBack) {
  store.lots[0].title = "=1+1, \"quoted\"";
  store.lots[0].description = "line one\r\nline two \xF0\x9F\x98\x80";
  store.lots[0].platform = domain::Platform::Pellora;
  store.lots[0].starting_price = 1999;
  store.lots[0].winner_name = "-Bob";
  const std::string file = text_of(handle(request("GET", "/api/export/lots.csv")));
  const serve::Response response = handle(request("POST", "/api/import/lots", file, kCsv));
  // Prints the answer when the import is refused, since its list of faults tells which cell did
  // not survive.
  ASSERT_EQ(response.status, 200) << text_of(response);
  ASSERT_EQ(store.lots.size(), 2u);
  // Taken only after the import, because adding a lot may move the vector's items and leave an
  // earlier reference dangling.
  const domain::Lot& copy = store.lots[1];
  EXPECT_EQ(copy.title, store.lots[0].title);
  EXPECT_EQ(copy.description, "line one\nline two \xF0\x9F\x98\x80");  // kept with LF line ends
  EXPECT_EQ(copy.platform, domain::Platform::Pellora);
  EXPECT_EQ(copy.starting_price, 1999);
  EXPECT_EQ(copy.winner_name, std::nullopt);  // a new lot: nothing of the old one's sale
  EXPECT_EQ(body_of(response)["lots"][0]["fileLotId"], store.lots[0].lot_number);
}

// The file is good, so the refusal comes from the store alone. The one lot left is the seeded one:
// neither row was kept.
TEST_F(ApiTest, AStoreThatRefusesTheImportWritesNothing) {
  store.failure = Error{ErrorKind::Unavailable, "busy", {}};
  EXPECT_EQ(status_of(request("POST", "/api/import/lots", kGoodFile, kCsv)), 503);
  store.failure.reset();
  EXPECT_EQ(store.lots.size(), 1u);
}

}  // namespace
}  // namespace gavelry::api
