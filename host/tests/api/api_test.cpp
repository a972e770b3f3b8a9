/*
 * Sends requests straight to the API's handler and checks the status, headers and JSON that come
 * back, along with what the handler asked of a fake store. request() builds a request, handle()
 * answers it, check_shape() applies the checks the responses share, and body_of() gives the JSON
 * to compare. The store, the clock and the log belong to the fixture. GoogleTest builds a new
 * fixture for each test, so a failure, generation or zone set on them ends with that test but
 * lasts from one request to the next inside it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <string>
#include <tuple>

#include "api/problem.hpp"
#include "codecs/date_time.hpp"
#include "api_fixture.hpp"
#include "../time_zone.hpp"

namespace gavelry::api {
namespace {

using codecs::format_utc;
using codecs::local_day_window;
using codecs::parse_date_time;
using nlohmann::json;
using testing::ApiTest;
using testing::body_of;
using testing::request;
using testing::text_of;

// The machine's zone, which TimeZone sets through TZ.
const domain::LocalTime& machine = domain::system_local_time();

// Walks the route table with one request per row. A path that matches no route must give 404
// whatever the method, so DELETE on /api/lots/abc/bids is a 404 because abc is no id, while DELETE
// on /api/lots, a known path, is a 405. An id that is malformed, zero, negative or too large for
// an integer gives the same 404 as an id no lot has.
TEST_F(ApiTest, EveryPathAndMethod) {
  const std::string lot = R"({"title":"T","platform":"HIBID","startingPrice":1})";
  const std::string bid = R"({"bidderId":"b","amount":6})";
  const struct {
    std::string method, path, body;
    int status;
    // Stays empty for the rows that are not a 405, which then demand that the header is absent.
    std::string allow;  // expected Allow header of a 405
  } cases[] = {
      {"GET", "/api/stats", "", 200, ""},
      {"GET", "/api/health", "", 200, ""},
      {"GET", "/api/lots", "", 200, ""},
      {"GET", "/api/lots?status=LIVE&platform=", "", 200, ""},
      {"POST", "/api/lots", lot, 201, ""},
      {"GET", "/api/lots/1", "", 200, ""},
      {"PATCH", "/api/lots/1", R"({"title":"New"})", 200, ""},
      {"POST", "/api/lots/1/status", R"({"status":"LIVE"})", 200, ""},
      {"GET", "/api/bids", "", 200, ""},
      {"GET", "/api/lots/1/bids", "", 200, ""},
      {"POST", "/api/lots/1/bids", bid, 201, ""},
      {"DELETE", "/api/lots/1", "", 204, ""},
      {"GET", "/api/analytics?days=30", "", 200, ""},
      {"GET", "/api/export/lots.csv", "", 200, ""},
      {"GET", "/api/export/bids.csv", "", 200, ""},
      {"POST", "/api/import/lots?dryRun=true", "title,platform,startingPrice\r\n", 415, ""},  // sent as JSON
      // Unknown lots and paths.
      {"GET", "/api/lots/99", "", 404, ""},
      {"PATCH", "/api/lots/99", "{}", 404, ""},
      {"DELETE", "/api/lots/99", "", 404, ""},
      {"POST", "/api/lots/99/status", R"({"status":"LIVE"})", 404, ""},
      {"GET", "/api/lots/99/bids", "", 404, ""},
      {"POST", "/api/lots/99/bids", bid, 404, ""},
      {"GET", "/api", "", 404, ""},
      {"GET", "/api/", "", 404, ""},
      {"GET", "/api/nothing", "", 404, ""},
      {"GET", "/api/lots/0", "", 404, ""},
      {"GET", "/api/lots/-1", "", 404, ""},
      {"GET", "/api/lots/abc", "", 404, ""},
      {"GET", "/api/lots/1x", "", 404, ""},
      {"GET", "/api/lots/99999999999999999999", "", 404, ""},
      {"DELETE", "/api/lots/abc/bids", "", 404, ""},
      {"GET", "/api/export", "", 404, ""},
      {"GET", "/api/export/lots", "", 404, ""},
      {"GET", "/api/export/lots.csv/x", "", 404, ""},
      {"GET", "/api/export/other.csv", "", 404, ""},
      {"POST", "/api/import/bids", "", 404, ""},
      {"POST", "/api/import", "", 404, ""},
      // Known paths, wrong methods.
      {"POST", "/api/stats", "{}", 405, "GET"},
      {"DELETE", "/api/health", "", 405, "GET"},
      {"PUT", "/api/lots", lot, 405, "GET, POST"},
      {"DELETE", "/api/lots", "", 405, "GET, POST"},
      {"POST", "/api/lots/1", lot, 405, "GET, PATCH, DELETE"},
      {"PUT", "/api/lots/1", lot, 405, "GET, PATCH, DELETE"},
      {"GET", "/api/lots/1/status", "", 405, "POST"},
      {"POST", "/api/bids", bid, 405, "GET"},
      {"PATCH", "/api/lots/1/bids", bid, 405, "GET, POST"},
      {"HEAD", "/api/lots", "", 405, "GET, POST"},
      {"OPTIONS", "/api/lots/1", "", 405, "GET, PATCH, DELETE"},
      {"get", "/api/stats", "", 405, "GET"},
      {"POST", "/api/analytics?days=30", "{}", 405, "GET"},
      {"DELETE", "/api/export/lots.csv", "", 405, "GET"},
      {"POST", "/api/export/bids.csv", "", 405, "GET"},
      {"GET", "/api/import/lots", "", 405, "POST"},
      // Several lots' listings at once.
      {"PATCH", "/api/lots/listings", R"({"lots":[{"id":"1","listings":[]}]})", 200, ""},
      {"PATCH", "/api/lots/listings", R"({"lots":[{"id":"99","listings":[]}]})", 422, ""},
      {"GET", "/api/lots/listings", "", 405, "PATCH"},
      {"POST", "/api/lots/listings", "{}", 405, "PATCH"},
      {"PUT", "/api/lots/listings", "{}", 405, "PATCH"},
      {"PATCH", "/api/lots/listings/1", "{}", 404, ""},
      {"PATCH", "/api/lots/1/listings", "{}", 404, ""},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the rows share the same assertions.
    SCOPED_TRACE(c.method + " " + c.path);
    // A fresh store each time, so that DELETE or POST does not change the next case.
    seed();
    const serve::Response response = handle(request(c.method, c.path, c.body));
    check_shape(response);
    EXPECT_EQ(response.status, c.status);
    // header() gives a null pointer when the response has no such header. The comparison below
    // turns that into an empty string, so an Allow on a 200 or a 404 fails just as a missing one
    // on a 405 does.
    const std::string* allow = response.header("Allow");
    EXPECT_EQ(allow ? *allow : "", c.allow);
  }
}

// The refusals of the route table, to the byte: a method the path does not
// take, and a path no route takes.
TEST_F(ApiTest, RefusedMethodsAndPathsAnswerInFull) {
  // The photos path exists but takes no PUT. The body is valid JSON, so the method is the one
  // thing to refuse.
  const serve::Response refused = handle(request("PUT", "/api/lots/1/photos", "{}"));
  EXPECT_EQ(refused.status, 405);
  // The headers are compared by position from here on, so their count is asserted first: a shorter
  // list would be read past its end.
  ASSERT_EQ(refused.headers.size(), 5u);
  // The extra parentheses round the Header keep the comma between its braces from splitting the
  // macro's arguments.
  EXPECT_EQ(refused.headers[0], (serve::Header{"Content-Type", "application/problem+json"}));
  EXPECT_EQ(refused.headers[1], (serve::Header{"Cache-Control", "no-store"}));
  EXPECT_EQ(refused.headers[2], (serve::Header{"Allow", "GET, POST, PATCH"}));
  // The id's value differs from request to request, so just its name is fixed here. The body below
  // must then repeat whatever value this header carries.
  EXPECT_EQ(refused.headers[3].name, "X-Request-Id");
  EXPECT_EQ(refused.headers[4], (serve::Header{"Gavelry-Store", "fake"}));
  // The whole object is compared, so a member added to the problem fails here as well as a missing
  // or changed one.
  EXPECT_EQ(body_of(refused), (json{{"type", "about:blank"},
                                    {"title", "Method Not Allowed"},
                                    {"status", 405},
                                    {"detail", "This resource does not answer PUT."},
                                    {"errors", json::array()},
                                    {"requestId", refused.headers[3].value}}));

  // One letter short of the photos path, which makes it unknown: the same PUT is now a 404.
  const serve::Response missing = handle(request("PUT", "/api/lots/1/photo", "{}"));
  EXPECT_EQ(missing.status, 404);
  // One header fewer than the 405 above, because a path without a route has no methods to put in
  // Allow.
  ASSERT_EQ(missing.headers.size(), 4u);
  EXPECT_EQ(missing.headers[1], (serve::Header{"Cache-Control", "no-store"}));
  EXPECT_EQ(body_of(missing)["detail"], "There is no API resource at this path.");
  // The seeded lot is still alone, so neither refusal created one.
  EXPECT_EQ(store.lots.size(), 1u);
}

// One PATCH changes the listings of two lots. The test follows it from the JSON to the patches the
// store receives, and back to the lots in the answer.
TEST_F(ApiTest, SeveralLotsListingsChangeInOneRequest) {
  domain::Lot second = store.lots[0];
  second.id = 2;
  second.lot_number = "AL-20261214-0002";
  // The request below sends lot 2 these same values, so the listing expected in the answer is the
  // one set here.
  second.listings = {{.platform = domain::Platform::Ebay,
                      .title = "Nikon F3 body",
                      .aspects = {{"Type", "SLR"}, {"Brand", "Nikon"}},
                      .without_reserve = true}};
  store.lots.push_back(second);
  // Lot 2 is sent before lot 1, against the store's order, to show that the order of the request
  // is kept. One id is a string and the other a number, and both forms must be read.
  const auto response = handle(request("PATCH", "/api/lots/listings", R"({"lots":[
      {"id":"2","listings":[{"platform":"EBAY","title":"Nikon F3 body","aspects":{"Type":"SLR","Brand":"Nikon"},
                             "withoutReserve":true}]},
      {"id":1,"listings":[{"platform":"HIBID","description":null}]}]})"));
  check_shape(response);
  ASSERT_EQ(response.status, 200) << testing::text_of(response);
  using Text = std::optional<std::optional<std::string>>;
  // A text field is an optional within an optional: the outer one says whether the field was sent,
  // the inner one whether it had a value. Text(std::in_place) fills the outer and leaves the inner
  // empty, which is how "description":null arrives. A field left out of these initialisers is one
  // the client did not send.
  const std::vector<domain::LotListingsPatch> sent = {
      {2,
       {{.platform = domain::Platform::Ebay,
         .title = Text("Nikon F3 body"),
         .aspects = domain::Aspects{{"Type", "SLR"}, {"Brand", "Nikon"}},
         .without_reserve = true}}},
      {1, {{.platform = domain::Platform::Hibid, .description = Text(std::in_place)}}},
  };
  // Compares the lots, their order and each field, including the ones that must stay unsent.
  EXPECT_EQ(store.listing_changes, sent);
  EXPECT_EQ(store.now, clock.time);
  // Each lot as GET /api/lots/{id} gives it, in the order sent.
  const json body = body_of(response);
  // The answer has no member besides "lots".
  ASSERT_EQ(body.size(), 1u);
  ASSERT_EQ(body["lots"].size(), 2u);
  EXPECT_EQ(body["lots"][0], body_of(handle(request("GET", "/api/lots/2"))));
  EXPECT_EQ(body["lots"][1], body_of(handle(request("GET", "/api/lots/1"))));
  // Searches the raw text because nlohmann::json keeps an object's names sorted. Once parsed,
  // Brand would come before Type whatever the server had written, and a lost order would go
  // unnoticed.
  EXPECT_NE(testing::text_of(response).find(R"("listings":[{"platform":"EBAY","title":"Nikon F3 body",)"
                                            R"("aspects":{"Type":"SLR","Brand":"Nikon"},"withoutReserve":true}])"),
            std::string::npos)
      << "the aspects in their order";
}

// A fault in one lot refuses the whole request. Faults in the body must be found before the store
// is called, while an unknown lot or a number already taken can be known to the store alone. The
// fields expected are paths with indexes from zero, so lots[1].listings[0].aspects.Brand is the
// Brand of the first listing of the second lot sent.
TEST_F(ApiTest, SeveralLotsListingsRefusedWhole) {
  std::string large = R"({"lots":[{"id":"1","listings":[]}]})";
  // The padding is white space after a complete object, so the text is still valid JSON and its
  // size is the one reason to refuse it: one byte over the limit.
  large.resize(kMaxJsonBody + 1, ' ');
  const std::string one = R"({"lots":[{"id":"1","listings":[{"platform":"EBAY","title":"T"}]}]})";
  const struct {
    const char* what;
    std::string body, content_type;
    // The error the fake store is to return, or nullopt to let it answer by itself, as it does for
    // the unknown lot 99.
    std::optional<Error> store_failure;
    int status;
    std::vector<std::string> fields;
    // Whether the patches are expected to reach the store, which records them even when it then
    // refuses.
    bool asks_store;
  } cases[] = {
      {"over 1 MiB", large, "application/json", std::nullopt, 413, {}, false},
      {"not JSON", one, "text/plain", std::nullopt, 415, {}, false},
      {"unreadable", "{\"lots\":", "application/json", std::nullopt, 400, {}, false},
      {"a listing out of bounds, named within its lot",
       R"({"lots":[{"id":"1","listings":[]},{"id":"2","listings":[{"platform":"EBAY","aspects":{"Brand":7}}]}]})",
       "application/json", std::nullopt, 422, {"lots[1].listings[0].aspects.Brand"}, false},
      {"a name given twice",
       R"({"lots":[{"id":"1","listings":[{"platform":"EBAY","aspects":{"Brand":"a","Brand":"b"}}]}]})",
       "application/json", std::nullopt, 422, {"lots[0].listings[0].aspects.Brand"}, false},
      {"a lot that is not there", R"({"lots":[{"id":"1","listings":[]},{"id":"99","listings":[]}]})",
       "application/json", std::nullopt, 422, {"lots[1].id"}, true},
      {"a number another lot holds", one, "application/json",
       Error{ErrorKind::Conflict, "The lot number 7 is already the number of AL-20261214-0009 on HIBID.",
             {{"lots[0].listings[0].lotNumber", "is already the number of AL-20261214-0009 on HIBID"}}},
       409, {"lots[0].listings[0].lotNumber"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Also clears the failure of an earlier row, as nullopt replaces it.
    store.failure = c.store_failure;
    // The record must hold this request's patches alone, or a row that stops before the store
    // would pass or fail on what an earlier row left.
    store.listing_changes.clear();
    const auto response = handle(request("PATCH", "/api/lots/listings", c.body, c.content_type));
    check_shape(response);
    EXPECT_EQ(response.status, c.status);
    const json problem = body_of(response);
    // Gathers the field names in the order of the problem's errors, so both their number and their
    // order are compared.
    std::vector<std::string> fields;
    for (const auto& error : problem["errors"]) fields.push_back(error["field"]);
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(!store.listing_changes.empty(), c.asks_store);
  }
}

// Follows a new lot through the local day, the prices and the times. The instant is chosen so that
// the UTC date and the New York date differ, which shows which of them goes into the lot number.
TEST_F(ApiTest, CreateAnswers201WithLocationAndTheLot) {
  testing::TimeZone zone("America/New_York");
  clock.time = *parse_date_time("2026-12-16T03:00:00Z", machine);  // 22:00 on the 15th in New York
  const auto response = handle(request("POST", "/api/lots",
                                       R"({"title":"Pallet","platform":"WHATNOT","startingPrice":19.99,
                                           "scheduledAt":"2026-12-20T09:00"})"));
  ASSERT_EQ(response.status, 201);
  ASSERT_NE(response.header("Location"), nullptr);
  EXPECT_EQ(*response.header("Location"), "/api/lots/2");
  // The day is the 15th in New York although it is the 16th in UTC. A handler that used the UTC
  // date would pass 20261216.
  EXPECT_EQ(store.local_day, "20261215");
  EXPECT_EQ(store.now, clock.time);
  const json lot = body_of(response);
  EXPECT_EQ(lot["id"], "2");
  EXPECT_EQ(lot["lotId"], "AL-20261215-0002");
  // Compares the printed digits, as a comparison of doubles would not show a price written with a
  // long tail of decimals.
  EXPECT_EQ(lot["startingPrice"].dump(), "19.99");
  // The time was sent without an offset, so it is read as New York time: 09:00 in December is five
  // hours behind UTC, which gives 14:00Z.
  EXPECT_EQ(lot["scheduledAt"], "2026-12-20T14:00:00.000Z");
  EXPECT_EQ(lot["createdAt"], "2026-12-16T03:00:00.000Z");
  // The request gave no item count, and the lot gets 1.
  EXPECT_EQ(lot["itemCount"], 1);
}

// The day's figures run between two local midnights. Kolkata is 5:30 ahead of UTC, so midnight at
// the start of the 16th is 18:30Z on the 15th, and the window ends 24 hours later.
TEST_F(ApiTest, StatsAskForTheLocalDay) {
  testing::TimeZone zone("Asia/Kolkata");
  clock.time = *parse_date_time("2026-12-15T20:00:00Z", machine);  // 01:30 on the 16th in Kolkata
  const auto response = handle(request("GET", "/api/stats"));
  ASSERT_EQ(response.status, 200);
  EXPECT_EQ(format_utc(store.window.start), "2026-12-15T18:30:00.000Z");
  EXPECT_EQ(format_utc(store.window.end), "2026-12-16T18:30:00.000Z");
  const json stats = body_of(response);
  EXPECT_EQ(stats["totalLots"], 1);
  // Each status has an entry even though the store holds a single lot, so a client need not handle
  // missing ones.
  EXPECT_EQ(stats["byStatus"].size(), domain::kStatuses.size());
}

// The clock fixes the zone as well as the instant: every local reading the
// API makes is in the clock's zone, not the machine's (New York here).
TEST_F(ApiTest, EveryLocalReadingIsInTheClocksZone) {
  // The two zones must disagree about the date, or a reading in the wrong one would go unseen: at
  // the instant below it is 09:30 on the 15th in New York and 04:30 on the 16th at UTC+14.
  testing::TimeZone machine_zone("America/New_York");
  const testing::TestZone ahead(std::chrono::hours{14});
  // The clock holds a pointer to the zone, so the zone has to outlive the requests made below.
  clock.local_time = &ahead;
  clock.time = *parse_date_time("2026-12-15T14:30:00Z", machine);  // 04:30 on the 16th there

  const auto created = handle(request("POST", "/api/lots", R"({"title":"T","platform":"HIBID","startingPrice":1,
                                                                  "scheduledAt":"2026-12-20T09:00"})"));
  ASSERT_EQ(created.status, 201);
  EXPECT_EQ(store.local_day, "20261216");
  // 09:00 on the 20th less 14 hours is 19:00Z on the 19th. Read in New York it would be 14:00Z on
  // the 20th.
  EXPECT_EQ(body_of(created)["scheduledAt"], "2026-12-19T19:00:00.000Z");
  const auto changed = handle(request("PATCH", "/api/lots/1", R"({"scheduledAt":"2026-12-21T00:30"})"));
  ASSERT_EQ(changed.status, 200);
  // Half past midnight on the 21st less 14 hours falls on the day before, at 10:30Z.
  EXPECT_EQ(body_of(changed)["scheduledAt"], "2026-12-20T10:30:00.000Z");
  const auto bid =
      handle(request("POST", "/api/lots/1/bids", R"({"bidderId":"b","amount":2,"bidAt":"2026-12-16T04:00"})"));
  ASSERT_EQ(bid.status, 201);
  // 04:00 on the 16th less 14 hours is 14:00Z on the 15th, half an hour before the clock's time.
  EXPECT_EQ(body_of(bid)["bidAt"], "2026-12-15T14:00:00.000Z");

  ASSERT_EQ(status_of(request("GET", "/api/stats")), 200);
  // Midnight at the start of the 16th, 14 hours ahead of UTC, is 10:00Z on the 15th.
  EXPECT_EQ(format_utc(store.window.start), "2026-12-15T10:00:00.000Z");
  EXPECT_EQ(format_utc(store.window.end), "2026-12-16T10:00:00.000Z");

  const auto lots = handle(request("GET", "/api/export/lots.csv"));
  ASSERT_NE(lots.header("Content-Disposition"), nullptr);
  // The date in the file name is the clock's local day too, not the 15th that both UTC and New
  // York show.
  EXPECT_EQ(*lots.header("Content-Disposition"), "attachment; filename=\"gavelry-lots-20261216.csv\"");
  const auto bids = handle(request("GET", "/api/export/bids.csv"));
  ASSERT_NE(bids.header("Content-Disposition"), nullptr);
  EXPECT_EQ(*bids.header("Content-Disposition"), "attachment; filename=\"gavelry-bids-20261216.csv\"");

  // A time in an imported cell has no offset either and goes by the same rule as the JSON field.
  const std::string file = "title,platform,startingPrice,scheduledAt\r\nLamp,HIBID,5,2026-12-20T09:00\r\n";
  const auto imported = handle(request("POST", "/api/import/lots", file, "text/csv"));
  ASSERT_EQ(imported.status, 200) << text_of(imported);
  EXPECT_EQ(store.local_day, "20261216");
  // The imported lot is the last in the store, and its 09:00 becomes the same instant as in the
  // JSON request above.
  EXPECT_EQ(format_utc(*store.lots.back().scheduled_at), "2026-12-19T19:00:00.000Z");
}

TEST_F(ApiTest, ListQueryReachesTheStoreDecoded) {
  // %5F is an underscore, so the status matches NO_SALE only if the query is decoded before it is
  // looked up.
  ASSERT_EQ(status_of(request("GET", "/api/lots?status=NO%5FSALE&platform=HIBID&limit=5&offset=10")), 200);
  EXPECT_EQ(store.filter.status, domain::LotStatus::NoSale);
  EXPECT_EQ(store.filter.platform, domain::Platform::Hibid);
  EXPECT_EQ(store.filter.limit, 6) << "one more than the page, to learn whether a next page exists";
  EXPECT_EQ(store.filter.offset, 10);

  // Both values are unknown, and one answer must report both rather than stop at the first.
  const auto refused = handle(request("GET", "/api/lots?status=OPEN&platform=ETSY"));
  check_shape(refused);
  EXPECT_EQ(refused.status, 422);
  const json errors = body_of(refused)["errors"];
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]["field"], "status");
  EXPECT_EQ(errors[1]["field"], "platform");
}

// Covers where a next link appears and what it says. The store is asked for one row more than the
// page: with 51 lots, limit 25 and offset 25 it is asked for 26 and has exactly 26 left, so 25 are
// shown and the link goes to offset 50. With 50 lots and the default page of 50 the extra row is
// not there, so there is no link. The link keeps the other parameters, such as q, and writes out a
// limit the client left to the default.
TEST_F(ApiTest, ListsComeInPagesLinkedToTheNext) {
  // Replaces the store's lots with the given number of them, with ids from 1. Zero leaves the
  // store empty, which must give an empty page without a link.
  const auto lots_numbered = [&](int count) {
    store.lots.clear();
    for (int i = 1; i <= count; ++i) {
      domain::Lot lot;
      lot.id = i;
      lot.lot_number = "AL-20261214-" + std::to_string(1000 + i);
      lot.title = "Lot " + std::to_string(i);
      store.lots.push_back(lot);
    }
  };
  // An absent header becomes nullopt, which the table can state, rather than an empty string that
  // a blank Link would also match.
  const auto link_of = [](const serve::Response& response) -> std::optional<std::string> {
    for (const auto& header : response.headers) {
      if (header.name == "Link") return header.value;
    }
    return std::nullopt;
  };
  const struct {
    int lots;
    std::string path;
    std::size_t shown;
    std::optional<std::string> link;
  } cases[] = {
      {120, "/api/lots", 50, "</api/lots?limit=50&offset=50>; rel=\"next\""},
      {120, "/api/lots?limit=50&offset=50", 50, "</api/lots?limit=50&offset=100>; rel=\"next\""},
      {120, "/api/lots?offset=100", 20, std::nullopt},
      {50, "/api/lots", 50, std::nullopt},
      {51, "/api/lots?q=Lot&limit=25&offset=25", 25, "</api/lots?q=Lot&limit=25&offset=50>; rel=\"next\""},
      {0, "/api/lots", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    lots_numbered(c.lots);
    const auto response = handle(request("GET", c.path));
    ASSERT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(body_of(response).size(), c.shown) << c.path;
    EXPECT_EQ(link_of(response), c.link) << c.lots << " lots, " << c.path;
  }

  // Three bids for a page of two: the third is not shown but is what proves that a next page
  // exists.
  store.bids.resize(3, store.bids.front());
  const auto bids = handle(request("GET", "/api/bids?limit=2&offset=0"));
  EXPECT_EQ(body_of(bids).size(), 2u);
  EXPECT_EQ(store.bid_page.limit, 3);
  EXPECT_EQ(link_of(bids), "</api/bids?limit=2&offset=2>; rel=\"next\"");
  // A page of no rows is refused, not answered with an empty list.
  EXPECT_EQ(status_of(request("GET", "/api/bids?limit=0")), 422);
}

// An answer is kept under its query and reused while the store's generation stays the same. The
// test changes the data without changing the generation, so that an old title shows a reused
// answer and the new title a fresh one.
TEST_F(ApiTest, ReadsAreReusedUntilTheStoreChanges) {
  // Pins the generation the store reports, so the change of title below goes unannounced.
  store.fixed_generation = 7;
  const auto first = handle(request("GET", "/api/lots?status=DRAFT"));
  store.lots.front().title = "Changed without a new generation";
  const auto again = handle(request("GET", "/api/lots?status=DRAFT"));
  EXPECT_EQ(store.list_calls, 1) << "the second read is the kept answer";
  EXPECT_EQ(again.body, first.body);
  // Takes the headers by value, so the id is erased from a copy and the response keeps its own for
  // the check below.
  const auto without_id = [](std::vector<serve::Header> headers) {
    std::erase_if(headers, [](const serve::Header& h) { return h.name == "X-Request-Id"; });
    return headers;
  };
  EXPECT_EQ(without_id(again.headers), without_id(first.headers));
  EXPECT_NE(*again.header("X-Request-Id"), *first.header("X-Request-Id")) << "each request has an id of its own";

  // The fake store returns this lot under either status filter, so the new title here means that
  // the store was read again.
  EXPECT_EQ(body_of(handle(request("GET", "/api/lots?status=LIVE")))[0]["title"], "Changed without a new generation")
      << "another query is its own answer";

  // A new generation alone is enough to drop the kept answer, with the query unchanged.
  store.fixed_generation = 8;
  EXPECT_EQ(body_of(handle(request("GET", "/api/lots?status=DRAFT")))[0]["title"], "Changed without a new generation");

  // The statistics are kept per local day, and a failure is never kept.
  handle(request("GET", "/api/stats"));
  // Moves the clock by a day and leaves the generation at 8. If the day were not part of what an
  // answer is kept under, the second read would reuse the first and the store would still show the
  // earlier window.
  clock.time += domain::kDayMs;
  handle(request("GET", "/api/stats"));
  EXPECT_EQ(store.window.start, local_day_window(clock.time, machine).start) << "a new day builds new figures";
  store.list_failure = Error{ErrorKind::Unavailable, "busy", {}};
  EXPECT_EQ(status_of(request("GET", "/api/lots?status=SOLD")), 503);
  // The same query is repeated with the generation unchanged, so a kept 503 would come back here
  // in place of the 200.
  store.list_failure.reset();
  EXPECT_EQ(status_of(request("GET", "/api/lots?status=SOLD")), 200);
}

TEST_F(ApiTest, ListsAreArraysOfWireRecords) {
  const json lots = body_of(handle(request("GET", "/api/lots")));
  ASSERT_TRUE(lots.is_array());
  ASSERT_EQ(lots.size(), 1u);
  EXPECT_EQ(lots[0]["id"], "1");
  const json bids = body_of(handle(request("GET", "/api/bids")));
  ASSERT_EQ(bids.size(), 1u);
  // A bid names its lot by the lot number, not by the numeric id that the lot itself gives as
  // "id".
  EXPECT_EQ(bids[0]["lotId"], "AL-20261214-0001");
  EXPECT_EQ(bids[0]["amount"], 5);
  store.bids.clear();
  // A list without rows is an empty array, not null and not a 404.
  EXPECT_EQ(body_of(handle(request("GET", "/api/bids"))), json::array());
}

TEST_F(ApiTest, HealthNamesTheStore) {
  EXPECT_EQ(body_of(handle(request("GET", "/api/health"))), (json{{"store", "fake"}, {"schemaVersion", 3}}));
}

// Tells three refusals apart: 415 for a content type that is not JSON, 400 for a body that does
// not parse or is not an object, and 422 for an object with a bad field. The number 1e400 is valid
// JSON but beyond a double, and counts as a bad field. application/jsonp shows that the type must
// match as a whole, not by its beginning.
TEST_F(ApiTest, BadBodiesChangeNothing) {
  const std::string lot = R"({"title":"T","platform":"HIBID","startingPrice":1})";
  const struct {
    std::string method, path, body, content_type;
    int status;
  } cases[] = {
      {"POST", "/api/lots", "{", "application/json", 400},
      {"POST", "/api/lots", "", "application/json", 400},
      {"POST", "/api/lots", "[]", "application/json", 400},
      {"POST", "/api/lots", "\"x\"", "application/json", 400},
      {"POST", "/api/lots", R"({"title":"T"})", "application/json", 422},
      {"POST", "/api/lots", R"({"title":"T","platform":"HIBID","startingPrice":1e400})", "application/json", 422},
      {"PATCH", "/api/lots/1", R"({"title":null})", "application/json", 422},
      {"PATCH", "/api/lots/1", "nope", "application/json", 400},
      {"POST", "/api/lots/1/status", R"({"status":"GONE"})", "application/json", 422},
      {"POST", "/api/lots/1/bids", R"({"bidderId":"b","amount":"5"})", "application/json", 422},
      {"POST", "/api/lots", lot, "", 415},
      {"POST", "/api/lots", lot, "text/plain", 415},
      {"POST", "/api/lots", lot, "application/jsonp", 415},
      {"POST", "/api/lots", lot, "application/x-www-form-urlencoded", 415},
      {"PATCH", "/api/lots/1", R"({"title":"New"})", "text/json", 415},
      {"POST", "/api/lots/1/status", R"({"status":"LIVE"})", "", 415},
      {"POST", "/api/lots/1/bids", R"({"bidderId":"b","amount":5})", "multipart/form-data", 415},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body + " as " + c.content_type);
    // The store is not seeded again between rows, so each row compares with the state just before
    // it.
    const auto before_lots = store.lots;
    const auto before_bids = store.bids;
    EXPECT_EQ(status_of(request(c.method, c.path, c.body, c.content_type)), c.status);
    EXPECT_EQ(store.lots, before_lots);
    EXPECT_EQ(store.bids, before_bids);
  }
}

TEST_F(ApiTest, FieldFaultsAreListedInTheProblem) {
  const auto response =
      handle(request("POST", "/api/lots", R"({"title":"","platform":"X","startingPrice":1.005,"extra":1})"));
  EXPECT_EQ(response.status, 422);
  const json errors = body_of(response)["errors"];
  // Four faults from one request, each with the wording a client sees. Arrays compare in order, so
  // the order of the faults is fixed as well. The price 1.005 is refused for its third decimal,
  // not rounded.
  EXPECT_EQ(errors, json::parse(R"([
      {"field":"title","message":"must not be blank"},
      {"field":"platform","message":"must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER"},
      {"field":"startingPrice","message":"must have at most 2 decimal places"},
      {"field":"extra","message":"is not a known field"}])"));
}

TEST_F(ApiTest, JsonContentTypesAreRecognisedLoosely) {
  const std::string lot = R"({"title":"T","platform":"HIBID","startingPrice":1})";
  for (const std::string type : {"application/json", "application/json; charset=utf-8", "APPLICATION/JSON",
                                 "Application/Json;charset=UTF-8", " application/json ", "application/json;"}) {
    EXPECT_EQ(status_of(request("POST", "/api/lots", lot, type)), 201) << type;
  }
  // The empty type leaves the header pushed below as the one that names JSON. HTTP header names do
  // not depend on case, so the lower-case spelling has to be found.
  serve::Request lower_case_name = request("POST", "/api/lots", lot, "");
  lower_case_name.headers.push_back({"content-type", "application/json"});
  EXPECT_EQ(status_of(lower_case_name), 201);
}

TEST_F(ApiTest, BodiesAboveTheLimitAre413) {
  // Exactly the limit is read: a valid object padded with spaces.
  std::string body = R"({"title":"T","platform":"HIBID","startingPrice":1})";
  body.resize(kMaxJsonBody, ' ');
  EXPECT_EQ(status_of(request("POST", "/api/lots", body)), 201);
  // One space more is one byte over the limit, with the JSON still valid.
  body.push_back(' ');
  EXPECT_EQ(status_of(request("POST", "/api/lots", body)), 413);
  // This body is both too large and of the wrong type. The answer is 413, so the size is checked
  // before the type.
  EXPECT_EQ(status_of(request("PATCH", "/api/lots/1", body, "text/plain")), 413);
  // The seeded lot and the one created at exactly the limit.
  EXPECT_EQ(store.lots.size(), 2u);
}

// Each kind of store error has one status, whichever route meets it. Each kind is tried on two
// reads and a write with the same message and field, so what differs in the answers comes from the
// kind alone.
TEST_F(ApiTest, StoreErrorsMapToStatuses) {
  const struct {
    ErrorKind kind;
    int status;
    // True where the store's own message is shown to the client. For the others the message may
    // describe the database, so the detail must be different text.
    bool detail_is_the_stores;
  } cases[] = {
      {ErrorKind::InvalidArgument, 422, true}, {ErrorKind::NotFound, 404, true},
      {ErrorKind::Conflict, 409, true},        {ErrorKind::Unavailable, 503, false},
      {ErrorKind::StorageFull, 507, false},    {ErrorKind::StorageUnusable, 503, false},
      {ErrorKind::Unsupported, 500, false},    {ErrorKind::System, 500, false},
      {ErrorKind::Internal, 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(to_string(c.kind)));
    store.failure =
        Error{c.kind, "sqlite3_step: database disk image is malformed", {{"title", "is taken"}}, "sqlite 11"};
    for (const auto& r : {request("GET", "/api/stats"), request("GET", "/api/lots/1"),
                          request("POST", "/api/lots/1/bids", R"({"bidderId":"b","amount":5})")}) {
      const auto response = handle(r);
      check_shape(response);
      EXPECT_EQ(response.status, c.status);
      const json problem = body_of(response);
      EXPECT_EQ(problem["detail"] == "sqlite3_step: database disk image is malformed", c.detail_is_the_stores);
      // A refusal names the fields behind it; a failure of the server's own never shows its internals.
      const bool names_fields = c.kind == ErrorKind::InvalidArgument || c.kind == ErrorKind::Conflict;
      // NotFound shows the store's message but not its fields, which is why this condition is
      // narrower than the one for the detail.
      EXPECT_EQ(problem["errors"].size(), names_fields ? 1u : 0u);
    }
  }
}

// Giving a lot the status it already has is refused as a conflict; it is not accepted as a change
// that does nothing.
TEST_F(ApiTest, IllegalTransitionIs409) {
  store.lots[0].status = domain::LotStatus::Live;
  EXPECT_EQ(status_of(request("POST", "/api/lots/1/status", R"({"status":"LIVE"})")), 409);
}

TEST_F(ApiTest, ALibraryThrowingIsA500WithTheUsualHeadersAndALogLine) {
  // Makes the store throw instead of returning an Error, which takes a different way through the
  // handler.
  store.throws = true;
  const auto response = handle(request("GET", "/api/lots?q=secret"));
  check_shape(response);
  EXPECT_EQ(response.status, 500);
  // The exception's text speaks of a disk on fire. It has to reach the log, as checked below, but
  // not the client.
  EXPECT_EQ(body_of(response)["detail"].get<std::string>().find("fire"), std::string::npos);
  ASSERT_EQ(log.lines.size(), 1u);
  // The id the client was given finds the log line that belongs to its request.
  EXPECT_EQ(log.lines[0].request_id, *response.header("X-Request-Id"));
  EXPECT_EQ(log.lines[0].path, "/api/lots") << "never the query";
  EXPECT_NE(log.lines[0].message.find("disk on fire"), std::string::npos) << log.lines[0].message;
  store.throws = false;
  EXPECT_EQ(status_of(request("GET", "/api/lots")), 200) << "the next request is answered";
  EXPECT_EQ(log.lines.size(), 1u) << "a success is not logged unless debugging";
}

// A failure with a status of 500 or more writes one Error line with the store's own message and
// code, while the client may get a general sentence. A 409 made from the same message shows it to
// the client and writes nothing.
TEST_F(ApiTest, ServerFailuresAreLoggedWithTheDatabaseCodeAndTheRequestId) {
  const struct {
    ErrorKind kind;
    int status;
    std::string detail;  // what the page shows; empty: not the store's own words
  } cases[] = {
      {ErrorKind::StorageFull, 507, "The disk that holds the store is full."},
      {ErrorKind::StorageUnusable, 503, ""},
      {ErrorKind::Internal, 500, "The server could not complete the request."},
      {ErrorKind::Conflict, 409, "the lot is locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(to_string(c.kind)));
    // Each row must see its own lines only, as the fixture's log lasts through the loop.
    log.lines.clear();
    store.failure = Error{c.kind, "the lot is locked", {}, "sqlite 13"};
    const auto response = handle(request("POST", "/api/lots", R"({"title":"T","platform":"OTHER","startingPrice":1})"));
    check_shape(response);
    EXPECT_EQ(response.status, c.status);
    if (!c.detail.empty()) {
      EXPECT_EQ(body_of(response)["detail"], c.detail);
    }
    if (c.status < 500) {
      EXPECT_TRUE(log.lines.empty()) << "the client's own fault is not the server's failure";
      continue;
    }
    ASSERT_EQ(log.lines.size(), 1u);
    const auto& line = log.lines[0];
    EXPECT_EQ(line.level, log::Level::Error);
    EXPECT_EQ(line.request_id, body_of(response)["requestId"]);
    // Compared as one tuple, inside parentheses so that the commas between the braces do not split
    // the macro's arguments.
    EXPECT_EQ((std::tuple{line.method, line.path, line.status, line.code, line.message}),
              (std::tuple{std::string("POST"), std::string("/api/lots"), c.status, std::string("sqlite 13"),
                          std::string("the lot is locked")}));
  }
}

// A title serves as the marker: if the body, or a part of it, were put into the message, the
// marker would be found there.
TEST_F(ApiTest, DebuggingLogsEveryRequestAndNeverItsBody) {
  log.debug = true;
  ASSERT_EQ(status_of(request("POST", "/api/lots", R"({"title":"hunter2","platform":"OTHER","startingPrice":1})")),
            201);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, log::Level::Debug);
  EXPECT_EQ(log.lines[0].status, 201);
  EXPECT_EQ(log.lines[0].message.find("hunter2"), std::string::npos);
}

// nlohmann's dump() throws by default on a string that is not UTF-8, and 0xFF and 0xFE occur in no
// UTF-8 text, so a method echoed unchanged would spoil the 405. In the body below, 0xC3 opens a
// two-byte character that 0x28 cannot complete.
TEST_F(ApiTest, TextThatIsNotUtf8StillGivesValidJson) {
  // A method is raw bytes from the client and is echoed in the 405 detail.
  const auto response = handle(request("\xFF\xFE", "/api/stats"));
  check_shape(response);
  EXPECT_EQ(response.status, 405);
  // So is the parser's complaint about invalid bytes in a body.
  EXPECT_EQ(status_of(request("POST", "/api/lots", "{\"title\":\"\xC3\x28\"}")), 400);
}

// problem() is called here without a request, so the object has no requestId, unlike the problems
// that handle() returns. The title follows from the status and the detail is the caller's text.
TEST_F(ApiTest, BareProblemsForTheTransports) {
  const serve::Response response = problem(413, "too big");
  EXPECT_EQ(response.status, 413);
  EXPECT_EQ(*response.header("Content-Type"), "application/problem+json");
  EXPECT_EQ(body_of(response), json::parse(R"({"type":"about:blank","title":"Content Too Large","status":413,
                                                "detail":"too big","errors":[]})"));
  EXPECT_EQ(body_of(problem(403, "no"))["title"], "Forbidden");
}

TEST_F(ApiTest, AStoreWithoutBackupsSaysSoAndRefusesToMakeOne) {
  const auto listed = handle(request("GET", "/api/backups"));
  check_shape(listed);
  EXPECT_EQ(body_of(listed), json::parse(R"({"supported": false, "backups": [], "totalBytes": 0})"));
  const auto made = handle(request("POST", "/api/backups"));
  check_shape(made);
  EXPECT_EQ(made.status, 409);
  EXPECT_NE(body_of(made)["detail"].get<std::string>().find("pg_dump"), std::string::npos);
  // A well-formed name reaches the store and gets its 409. A name with an encoded slash, a leading
  // dot, an encoded space or no characters at all is no backup's name and gives 404, so the two
  // statuses show how far each request got.
  const struct {
    std::string path;
    int status;
  } restores[] = {
      {"/api/backups/gavelry-20261215-223000.db/restore", 409},
      {"/api/backups/..%2Fgavelry.db/restore", 404},
      {"/api/backups/.hidden/restore", 404},
      {"/api/backups/a%20b/restore", 404},
      {"/api/backups//restore", 404},
  };
  for (const auto& r : restores) EXPECT_EQ(status_of(request("POST", r.path, "{}")), r.status) << r.path;
  EXPECT_EQ(status_of(request("GET", "/api/backups/gavelry-20261215-223000.db/restore")), 405);
}

}  // namespace
}  // namespace gavelry::api
