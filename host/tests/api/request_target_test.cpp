/*
 * Follows a request's target from its URL to a route and a lot filter. split_target cuts the URL
 * into path and query; find_route matches method and path against a table and gives a route with
 * its parameters, an Allow list, or neither. parse_query turns the query into ordered pairs, which
 * read_lot_filter and read_page check and next_page_url writes out again. Routing is tried on the
 * API's own table and on small local ones, and no handler is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "api/lot_filter.hpp"
#include "api/request_target.hpp"
#include "api/routes.hpp"

namespace gavelry::api {
namespace {

// The fragment is cut before the query is looked for, so in "/api/lots#x?y" the question mark
// belongs to the fragment and the query is empty. After a host, a slash inside the query does not
// start a path. A target that begins with a slash is a bare path, even with "://" further on.
TEST(Routes, SplitsPathAndQueryOfAbsoluteAndBareTargets) {
  const struct {
    std::string_view url, path, query;
  } cases[] = {
      {"http://127.0.0.1:3018/api/lots?status=LIVE", "/api/lots", "status=LIVE"},
      {"gavelry://localhost/api/stats", "/api/stats", ""},
      {"gavelry://localhost/api/lots?", "/api/lots", ""},
      {"gavelry://localhost/api/lots?a=1#frag?x", "/api/lots", "a=1"},
      {"gavelry://localhost/api/lots#x?y", "/api/lots", ""},
      {"gavelry://localhost", "", ""},
      {"gavelry://localhost?x=/api/lots", "", "x=/api/lots"},
      {"/api/bids?x=1", "/api/bids", "x=1"},
      {"/api/x://y", "/api/x://y", ""},
  };
  for (const auto& c : cases) {
    const Target t = split_target(c.url);
    EXPECT_EQ(t.path, c.path) << c.url;
    EXPECT_EQ(t.query, c.query) << c.url;
  }
}

TEST(Routes, QueryIsFormDecoded) {
  EXPECT_EQ(parse_query("status=LIVE&platform=HIBID"),
            (std::vector<QueryParam>{{"status", "LIVE"}, {"platform", "HIBID"}}));
  // Pairs are split before they are decoded, and %2B stays a plus while a bare plus becomes a
  // space: "c+d%2Be" gives "c d+e". The empty piece between two ampersands is dropped, a name
  // without "=" gets an empty value, an empty name is kept, and the malformed "%zz" stays as it
  // was typed.
  EXPECT_EQ(parse_query("a+b=c+d%2Be&&flag&=v&e=%C3%A9%zz"),
            (std::vector<QueryParam>{{"a b", "c d+e"}, {"flag", ""}, {"", "v"}, {"e", "\xC3\xA9%zz"}}));
  // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, whose three bytes are expected
  // here.
  EXPECT_EQ(parse_query("x=%FF"), (std::vector<QueryParam>{{"x", "\xEF\xBF\xBD"}}));
  EXPECT_TRUE(parse_query("").empty());
}

// Every path of the API's table: the row each of its methods reaches, the
// parameters it fills, and the Allow of a method it does not answer.
TEST(Routes, EveryResourceAndItsMethods) {
  const struct {
    std::string_view path, pattern;
    // The id comes first, then the text segment. A pattern without an id leaves it 0, a value no
    // path can supply because "/api/lots/0" is refused.
    PathParams params;
    std::string_view allow;
  } cases[] = {
      {"/api/stats", "/api/stats", {}, "GET"},
      {"/api/health", "/api/health", {}, "GET"},
      {"/api/lots", "/api/lots", {}, "GET, POST"},
      {"/api/bids", "/api/bids", {}, "GET"},
      {"/api/analytics", "/api/analytics", {}, "GET"},
      {"/api/lots/1", "/api/lots/{id}", {1}, "GET, PATCH, DELETE"},
      {"/api/lots/9223372036854775807", "/api/lots/{id}", {9223372036854775807}, "GET, PATCH, DELETE"},
      {"/api/lots/42/status", "/api/lots/{id}/status", {42}, "POST"},
      {"/api/lots/42/bids", "/api/lots/{id}/bids", {42}, "GET, POST"},
      {"/api/lots/42/photos", "/api/lots/{id}/photos", {42}, "GET, POST, PATCH"},
      {"/api/lots/listings", "/api/lots/listings", {}, "PATCH"},
      {"/api/photos/5", "/api/photos/{id}", {5}, "GET, DELETE"},
      {"/api/photos/5/thumb", "/api/photos/{id}/thumb", {5}, "GET"},
      {"/api/export/lots.csv", "/api/export/lots.csv", {}, "GET"},
      {"/api/export/bids.csv", "/api/export/bids.csv", {}, "GET"},
      {"/api/export/whatnot", "/api/export/{platform}", {0, "whatnot"}, "POST"},
      {"/api/export/ebay", "/api/export/{platform}", {0, "ebay"}, "POST"},
      {"/api/export/proxibid", "/api/export/{platform}", {0, "proxibid"}, "POST"},
      {"/api/export/hibid", "/api/export/{platform}", {0, "hibid"}, "POST"},
      {"/api/import/lots", "/api/import/lots", {}, "POST"},
      {"/api/import/results", "/api/import/results", {}, "POST"},
      {"/api/import/mappings", "/api/import/mappings", {}, "GET, PUT"},
      {"/api/backups", "/api/backups", {}, "GET, POST"},
      {"/api/backups/gavelry-20261215-223000-manual.db/restore", "/api/backups/{backup}/restore",
       {0, "gavelry-20261215-223000-manual.db"}, "POST"},
      {"/api/backups/a_b..c/restore", "/api/backups/{backup}/restore", {0, "a_b..c"}, "POST"},
      {"/api/settings", "/api/settings", {}, "GET, PUT"},
      {"/api/platforms", "/api/platforms", {}, "GET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // No row of the table answers OPTIONS, so this call is refused for every path and brings back
    // the full Allow list.
    const Routing refused = find_route(api_routes(), "OPTIONS", c.path);
    EXPECT_EQ(refused.route, nullptr);
    EXPECT_EQ(refused.allow, c.allow);
    // The Allow text itself drives the loop, so each method it promises must also reach a row.
    // From "GET, POST" the first pass takes "GET" and drops five characters, the second takes
    // "POST" and leaves nothing.
    std::string_view methods = c.allow;
    while (!methods.empty()) {
      const std::string_view method = methods.substr(0, methods.find(','));
      // The last method has no comma and space after it, and remove_prefix past the end is
      // undefined, hence the min.
      methods.remove_prefix(std::min(methods.size(), method.size() + 2));
      const Routing found = find_route(api_routes(), method, c.path);
      // This has to be an ASSERT, as the lines below dereference the route.
      ASSERT_NE(found.route, nullptr) << method;
      EXPECT_EQ(found.route->method, method);
      EXPECT_EQ(found.route->pattern, c.pattern) << method;
      EXPECT_NE(found.route->handler, nullptr) << method;
      EXPECT_EQ(found.params, c.params) << method;
      EXPECT_TRUE(found.allow.empty()) << method;
    }
  }
}

// An id must be plain decimal digits from 1 to 9223372036854775807 without sign or leading zero,
// so one above that maximum is refused rather than wrapped. Segments match by case and are not
// percent-decoded: "%31" does not count as 1. Empty segments and trailing slashes match nothing.
TEST(Routes, PathsThatNameNoResource) {
  const std::string_view unknown[] = {
      "",
      "/",
      "/api",
      "/api/",
      "/apis/lots",
      "/api/lots/",
      "/api/stats/",
      "/api/Lots",
      "/api/lot",
      "/api/bids/1",
      "/api/stats/1",
      "/api/lots/0",
      "/api/lots/-1",
      "/api/lots/+1",
      "/api/lots/abc",
      "/api/lots/1x",
      "/api/lots/01",
      "/api/lots/1.0",
      "/api/lots/%31",
      "/api/lots/9223372036854775808",
      "/api/lots/99999999999999999999999",
      "/api/lots/1/",
      "/api/lots/1/other",
      "/api/lots/1/bids/2",
      "/api/lots/1/status/x/y",
      "/api/lots/listings/",
      "/api/lots/listings/1",
      "/api/lots/Listings",
      "/api/lots/1/listings",
      "/api/lots//bids",
      "//api/lots",
      "/api/photos",
      "/api/photos/",
      "/api/photos/0",
      "/api/photos/07",
      "/api/photos/5/",
      "/api/photos/5/large",
      "/api/photos/5/thumb/x",
      "/api/lots/1/photos/2",
      "/api/export",
      "/api/export/",
      "/api/export/EBAY",
      "/api/export/etsy",
      "/api/export/lots",
      "/api/export/ebay/x",
      "/api/import",
      "/api/import/bids",
      "/api/backups/",
      "/api/backups/x",
      "/api/backups//restore",
      "/api/backups/.hidden/restore",
      "/api/backups/../restore",
      "/api/backups/a%2Fb/restore",
      "/api/backups/a b/restore",
      "/api/backups/x/restore/y",
      "/api/settings/x",
      "/api/platforms/ebay",
      "/api/export/pellora",
      "/api/export/other",
  };
  for (const auto path : unknown) {
    for (const std::string_view method : {"GET", "POST"}) {
      const Routing found = find_route(api_routes(), method, path);
      EXPECT_EQ(found.route, nullptr) << method << " " << path;
      // The empty Allow is what tells an unknown path (404) from a known path with the wrong
      // method (405).
      EXPECT_EQ(found.allow, "") << method << " " << path;
    }
  }
}

// The matcher itself, on a table of its own.
serve::Response first(const Call&) { return {}; }
// It returns the same as first; the tests tell the two apart by address alone.
serve::Response second(const Call&) { return {}; }

// The first two rows have the same method and pattern, so only table order can decide between
// them. The literal row comes last to show that "{id}" does not swallow "new" on the way.
TEST(RouteTable, TheFirstRowThatTakesMethodAndPathIsCalled) {
  const Route table[] = {
      {"GET", "/api/things/{id}", first},
      {"GET", "/api/things/{id}", second},
      {"GET", "/api/things/new", second},
  };
  const Routing by_id = find_route(table, "GET", "/api/things/12");
  ASSERT_NE(by_id.route, nullptr);
  EXPECT_EQ(by_id.route->handler, &first);
  EXPECT_EQ(by_id.params, (PathParams{12}));
  // A literal segment is no id: only its own row takes it.
  const Routing literal = find_route(table, "GET", "/api/things/new");
  ASSERT_NE(literal.route, nullptr);
  // Rows 1 and 2 share a handler, so the row's address is compared instead. The route points into
  // the caller's table, which therefore has to outlive the Routing.
  EXPECT_EQ(literal.route, &table[2]);
  EXPECT_EQ(literal.params, PathParams{});
}

// PUT stands in two rows for the path but is listed once, at its first place. The GET of
// "/api/other" adds nothing, so GET comes last, from the final row.
TEST(RouteTable, AMethodThePathDoesNotTakeIs405WithItsMethodsInTableOrder) {
  const Route table[] = {
      {"PUT", "/api/things/{id}", first},
      {"GET", "/api/other", first},
      {"DELETE", "/api/things/{id}", second},
      {"PUT", "/api/things/{id}", second},
      {"GET", "/api/things/{id}", second},
  };
  const Routing found = find_route(table, "POST", "/api/things/3");
  EXPECT_EQ(found.route, nullptr);
  EXPECT_EQ(found.allow, "PUT, DELETE, GET");
  // The method is matched exactly, as the client sent it.
  EXPECT_EQ(find_route(table, "get", "/api/other").allow, "GET");
  EXPECT_EQ(find_route(table, "GET", "/api/other").route, &table[1]);
}

// One table row needs "parts" after a valid id and the other takes only "/api/things", so each
// path here misses both, by an id of 0, a missing or extra segment, a trailing slash, or case.
TEST(RouteTable, APathNoPatternTakesIs404) {
  const Route table[] = {{"GET", "/api/things/{id}/parts", first}, {"POST", "/api/things", first}};
  for (const std::string_view path : {"/api/things/0/parts", "/api/things/1", "/api/things/1/parts/",
                                      "/api/things/1/Parts", "/api/things/", "/api/thing", "/api/things/1/parts/2"}) {
    const Routing found = find_route(table, "GET", path);
    EXPECT_EQ(found.route, nullptr) << path;
    EXPECT_EQ(found.allow, "") << path;
  }
  EXPECT_TRUE(find_route(std::span<const Route>{}, "GET", "/api/things").allow.empty());
}

TEST(LotFilter, ReadsEveryParameter) {
  const auto filter =
      read_lot_filter(parse_query("status=LIVE&platform=HIBID&q=+Lamp%20&limit=20&offset=40&other=x"));
  ASSERT_TRUE(filter) << filter.error().message;
  EXPECT_EQ(filter->status, domain::LotStatus::Live);
  EXPECT_EQ(filter->platform, domain::Platform::Hibid);
  // "+Lamp%20" decodes to a space on both sides, and neither is trimmed. The unknown parameter
  // "other" in the same query is no error.
  EXPECT_EQ(filter->search, " Lamp ") << "the search is taken as typed";
  EXPECT_EQ(filter->limit, 20);
  EXPECT_EQ(filter->offset, 40);

  // A parameter that is present but empty counts as not given: the search is unset rather than an
  // empty string, and the limit falls back to the default instead of failing as a number.
  const auto unset = read_lot_filter(parse_query("status=&platform=&q=&limit=&offset="));
  ASSERT_TRUE(unset) << unset.error().message;
  EXPECT_FALSE(unset->status || unset->platform || unset->search);
  EXPECT_EQ(unset->limit, kDefaultPageSize);
  EXPECT_EQ(unset->offset, 0);

  // read_page takes limit and offset from the same kind of query and lets other parameters pass,
  // but holds the limit to the same lower bound.
  const auto page = read_page(parse_query("limit=7&offset=14&status=LIVE"));
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ(page->limit, 7);
  EXPECT_EQ(page->offset, 14);
  EXPECT_EQ(read_page({})->limit, kDefaultPageSize);
  EXPECT_FALSE(read_page(parse_query("limit=0")));
}

// Reading does not stop at the first fault, so a query with two bad parameters names both. A
// parameter given twice is refused even if each value is good, and is named once.
TEST(LotFilter, NamesEachBadParameter) {
  const struct {
    // An owning string, because the last row builds its query from a temporary that a view would
    // outlive.
    std::string query;
    std::vector<std::string> fields;
  } cases[] = {
      {"status=live", {"status"}},
      {"status=NO+SALE&platform=ETSY", {"status", "platform"}},
      {"status=LIVE&status=SOLD", {"status"}},
      {"limit=0", {"limit"}},
      {"limit=1001&offset=-1", {"limit", "offset"}},
      {"limit=1e2&offset=1.5", {"limit", "offset"}},
      {"offset=99999999999999999999", {"offset"}},
      {"q=a&q=b", {"q"}},
      {"q=" + std::string(kMaxSearchLength + 1, 'x'), {"q"}},
  };
  for (const auto& c : cases) {
    const auto filter = read_lot_filter(parse_query(c.query));
    ASSERT_FALSE(filter) << c.query;
    std::vector<std::string> fields;
    for (const auto& f : filter.error().fields) fields.push_back(f.field);
    EXPECT_EQ(fields, c.fields) << c.query;
  }
  // The largest limit is 1000, as 1001 is refused above. Leading zeros are fine in an offset,
  // unlike in a path's id, and the status needs its underscore: "NO SALE" is refused.
  const auto edges = read_lot_filter(parse_query("limit=1000&offset=007&status=NO_SALE"));
  ASSERT_TRUE(edges) << edges.error().message;
  EXPECT_EQ(edges->limit, 1000);
  EXPECT_EQ(edges->offset, 7);
  EXPECT_EQ(edges->status, domain::LotStatus::NoSale);
}

// The old limit and offset are taken out wherever they stood, the other pairs keep their order,
// and the new two go at the end. Empty parameters such as "platform=" disappear. Values are
// encoded afresh, so a plus that came in goes out as %20.
TEST(LotFilter, NextPageKeepsTheQueryAndMovesTheOffset) {
  const struct {
    std::string_view query;
    std::string url;
  } cases[] = {
      {"", "/api/lots?limit=50&offset=50"},
      {"status=LIVE&limit=10&offset=30", "/api/lots?status=LIVE&limit=10&offset=40"},
      {"offset=5&q=a%26b+c%2Fd&platform=", "/api/lots?q=a%26b%20c%2Fd&limit=50&offset=55"},
      {"q=%C3%A9t%C3%A9", "/api/lots?q=%C3%A9t%C3%A9&limit=50&offset=50"},
  };
  for (const auto& c : cases) {
    const auto query = parse_query(c.query);
    const auto filter = read_lot_filter(query);
    ASSERT_TRUE(filter) << c.query;
    // The filter's limit is optional, but read_lot_filter fills it even for an empty query. With
    // "offset=5" and no limit the next offset is 5 + 50 = 55.
    EXPECT_EQ(next_page_url("/api/lots", query, *filter->limit, filter->offset + *filter->limit), c.url) << c.query;
  }
}

}  // namespace
}  // namespace gavelry::api
