/*
 * Lets tests call the api directly, with no socket between them. The fixture owns a fake store, a
 * clock and a log and builds the api over them, so what a test changes in these members takes
 * effect at its next request, and what the api did can be read back from them. Requests come from
 * request and go through handle, or through status_of, which also checks the answer's shape; a
 * test that calls handle should call check_shape itself.
 */
#pragma once
// What the tests of whole answers share: a fixed clock, requests, and a fixture
// over a fake store that checks the headers and shape every answer must have.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/api.hpp"
#include "api/problem.hpp"
#include "fake_store.hpp"

namespace gavelry::testing {

using nlohmann::json;

// An empty content_type sends no such header, which is how a test tries a request without one.
inline serve::Request request(std::string method, std::string path, std::string body = {},
                              std::string content_type = "application/json") {
  serve::Request r;
  r.url = "http://127.0.0.1:3018" + path;
  r.method = std::move(method);
  if (!content_type.empty()) r.headers.push_back({"Content-Type", std::move(content_type)});
  r.body.assign(body.begin(), body.end());
  return r;
}

// Throws when the body is not JSON, so use text_of for CSV answers.
inline json body_of(const serve::Response& response) { return json::parse(response.body.begin(), response.body.end()); }

inline std::string text_of(const serve::Response& response) { return {response.body.begin(), response.body.end()}; }

// Time stands still until a test assigns it, so expected dates can be written out in full. The
// zone is the machine's unless local_time is pointed elsewhere.
class FixedClock final : public api::Clock {
 public:
  domain::TimeMs time = 1797345000000;  // 2026-12-15T14:30:00Z
  const domain::LocalTime* local_time = &domain::system_local_time();  // a TestZone to fix the zone too
  domain::TimeMs now() const override { return time; }
  const domain::LocalTime& zone() const override { return *local_time; }
};

// The log's entries, kept as text.
class CapturedLog final : public log::Sink {
 public:
  struct Line {
    log::Level level;
    std::string request_id, method, path, code, message;
    int status;
  };
  bool debug = false;
  std::vector<Line> lines;
  // Errors are wanted whatever debug says; other levels only once a test sets it.
  bool wants(log::Level level) const override { return level == log::Level::Error || debug; }
  void write(const log::Entry& e) override {
    // Copies each text, so that the lines stay valid after the entry is gone.
    lines.push_back({e.level, std::string(e.request_id), std::string(e.method), std::string(e.path),
                     std::string(e.code), std::string(e.message), e.status});
  }
};

class ApiTest : public ::testing::Test {
 protected:
  ApiTest() { seed(); }

  // One lot with one bid.
  void seed() {
    // Assigns over the same object, so the api goes on using it while lots, bids, a set failure
    // and counted calls are all dropped.
    store = FakeStore();
    domain::Lot lot;
    lot.id = 1;
    lot.lot_number = "AL-20261214-0001";
    lot.title = "First";
    store.lots.push_back(lot);
    domain::Bid bid;
    bid.id = 1;
    bid.lot_id = 1;
    bid.lot_number = lot.lot_number;
    bid.bidder_id = "b-1";
    bid.amount = 500;
    store.bids.push_back(bid);
  }

  serve::Response handle(const serve::Request& r) const { return api.handle(r); }

  // The status, checking the headers every answer has and the problem shape of errors.
  int status_of(const serve::Request& r) const {
    const serve::Response response = handle(r);
    check_shape(response);
    return response.status;
  }

  // A failed ASSERT leaves only this function, not the test that called it, which then goes on to
  // its own checks.
  static void check_shape(const serve::Response& response) {
    ASSERT_NE(response.header("X-Request-Id"), nullptr);
    EXPECT_EQ(response.header("X-Request-Id")->size(), 16u);
    ASSERT_NE(response.header("Gavelry-Store"), nullptr);
    EXPECT_EQ(*response.header("Gavelry-Store"), "fake");
    ASSERT_NE(response.header("Cache-Control"), nullptr);
    EXPECT_EQ(*response.header("Cache-Control"), "no-store");
    if (response.status == 204) {
      EXPECT_TRUE(response.body.empty());
      EXPECT_EQ(response.header("Content-Type"), nullptr);
      return;
    }
    ASSERT_NE(response.header("Content-Type"), nullptr);
    // Returns before the JSON parse below. CSV is accepted for successes only, since a refusal
    // must be a problem document even on the CSV routes.
    if (*response.header("Content-Type") == "text/csv; charset=utf-8") {
      EXPECT_LT(response.status, 300);
      return;
    }
    const json body = body_of(response);
    if (response.status >= 400) {
      EXPECT_EQ(*response.header("Content-Type"), "application/problem+json");
      EXPECT_EQ(body["type"], "about:blank");
      EXPECT_EQ(body["title"], api::status_phrase(response.status));
      EXPECT_EQ(body["status"], response.status);
      EXPECT_TRUE(body["detail"].is_string());
      EXPECT_TRUE(body["errors"].is_array());
      // The id in the body must match the header, so that either one leads to the same request.
      EXPECT_EQ(body["requestId"], *response.header("X-Request-Id"));
    } else {
      EXPECT_EQ(*response.header("Content-Type"), "application/json");
    }
  }

  FakeStore store;
  FixedClock clock;
  CapturedLog log;
  // Must stay below the store, clock and log: members are built in the order of declaration, and
  // the api is given all three.
  api::Api api{store, clock, log};
};

}  // namespace gavelry::testing
