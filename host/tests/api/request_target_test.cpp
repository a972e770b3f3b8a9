#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "api/lot_filter.hpp"
#include "api/request_target.hpp"

namespace gavelry::api {
namespace {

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
  EXPECT_EQ(parse_query("a+b=c+d%2Be&&flag&=v&e=%C3%A9%zz"),
            (std::vector<QueryParam>{{"a b", "c d+e"}, {"flag", ""}, {"", "v"}, {"e", "\xC3\xA9%zz"}}));
  EXPECT_EQ(parse_query("x=%FF"), (std::vector<QueryParam>{{"x", "\xEF\xBF\xBD"}}));
  EXPECT_TRUE(parse_query("").empty());
}

TEST(Routes, EveryResourceAndItsMethods) {
  const struct {
    std::string_view path;
    Resource resource;
    domain::RecordId id;
    std::string_view allow;
  } cases[] = {
      {"/api/stats", Resource::Stats, 0, "GET"},
      {"/api/health", Resource::Health, 0, "GET"},
      {"/api/lots", Resource::Lots, 0, "GET, POST"},
      {"/api/bids", Resource::Bids, 0, "GET"},
      {"/api/lots/1", Resource::Lot, 1, "GET, PATCH, DELETE"},
      {"/api/lots/9223372036854775807", Resource::Lot, 9223372036854775807, "GET, PATCH, DELETE"},
      {"/api/lots/42/status", Resource::LotStatus, 42, "POST"},
      {"/api/lots/42/bids", Resource::LotBids, 42, "GET, POST"},
      {"/api/lots/42/photos", Resource::LotPhotos, 42, "GET, POST, PATCH"},
      {"/api/lots/listings", Resource::LotsListings, 0, "PATCH"},
      {"/api/photos/5", Resource::Photo, 5, "GET, DELETE"},
      {"/api/photos/5/thumb", Resource::PhotoThumb, 5, "GET"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(match_route(c.path), (Route{c.resource, c.id})) << c.path;
    EXPECT_EQ(allowed_methods(c.resource), c.allow) << c.path;
  }
}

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
  };
  for (const auto path : unknown) EXPECT_EQ(match_route(path), std::nullopt) << path;
}

TEST(LotFilter, ReadsEveryParameter) {
  const auto filter =
      read_lot_filter(parse_query("status=LIVE&platform=HIBID&q=+Lamp%20&limit=20&offset=40&other=x"));
  ASSERT_TRUE(filter) << filter.error().message;
  EXPECT_EQ(filter->status, domain::LotStatus::Live);
  EXPECT_EQ(filter->platform, domain::Platform::Hibid);
  EXPECT_EQ(filter->search, " Lamp ") << "the search is taken as typed";
  EXPECT_EQ(filter->limit, 20);
  EXPECT_EQ(filter->offset, 40);

  const auto unset = read_lot_filter(parse_query("status=&platform=&q=&limit=&offset="));
  ASSERT_TRUE(unset) << unset.error().message;
  EXPECT_FALSE(unset->status || unset->platform || unset->search);
  EXPECT_EQ(unset->limit, kDefaultPageSize);
  EXPECT_EQ(unset->offset, 0);

  const auto page = read_page(parse_query("limit=7&offset=14&status=LIVE"));
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ(page->limit, 7);
  EXPECT_EQ(page->offset, 14);
  EXPECT_EQ(read_page({})->limit, kDefaultPageSize);
  EXPECT_FALSE(read_page(parse_query("limit=0")));
}

TEST(LotFilter, NamesEachBadParameter) {
  const struct {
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
  const auto edges = read_lot_filter(parse_query("limit=1000&offset=007&status=NO_SALE"));
  ASSERT_TRUE(edges) << edges.error().message;
  EXPECT_EQ(edges->limit, 1000);
  EXPECT_EQ(edges->offset, 7);
  EXPECT_EQ(edges->status, domain::LotStatus::NoSale);
}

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
    EXPECT_EQ(next_page_url("/api/lots", query, *filter->limit, filter->offset + *filter->limit), c.url) << c.query;
  }
}

}  // namespace
}  // namespace gavelry::api
