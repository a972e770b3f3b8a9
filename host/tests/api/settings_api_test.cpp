// GET and PUT /api/settings over the fake store: the defaults before any
// save, a whole object kept and given back, and every faulty member named.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api_fixture.hpp"

namespace gavelry::testing {
namespace {

// The complete object as the API answers it. A setting without a value is null rather than left
// out, so tests copy this and change single members to get a full expected answer.
const json kDefaults = json::parse(R"({
  "notifications": {"newBid": true, "lotEnding": true, "lotSold": true, "emailDigest": false},
  "photoBaseUrl": null,
  "platforms": {
    "WHATNOT": {"shippingProfile": null, "hazmat": "Not Hazmat"},
    "EBAY": {"location": null, "duration": "Days_7", "dispatchTimeMax": 3,
             "shippingProfile": null, "returnProfile": null, "paymentProfile": null,
             "returnsAccepted": true, "returnsWithin": "Days_30", "returnShippingPaidBy": "Buyer",
             "shippingService": null, "shippingCost": null}}})");

using SettingsApi = ApiTest;

TEST_F(SettingsApi, BeforeAnySaveEverySettingIsItsDefault) {
  const serve::Response answer = handle(request("GET", "/api/settings"));
  check_shape(answer);
  EXPECT_EQ(answer.status, 200);
  // The objects are compared whole, so a missing or an extra member fails as well as a wrong
  // value.
  EXPECT_EQ(body_of(answer), kDefaults);
}

// Members are filled in at every level: "lotEnding" is missing from a group that was sent, and so
// is EBAY's "returnsWithin", and both come back as defaults. The empty HIBID object is accepted
// but leaves nothing in the answer.
TEST_F(SettingsApi, APutKeepsTheWholeObjectAndMembersLeftOutTakeTheirDefaults) {
  const std::string sent = R"({
    "notifications": {"newBid": false, "emailDigest": true},
    "photoBaseUrl": "https://photos.example.com/lots/",
    "platforms": {"EBAY": {"location": "Dayton, OH", "duration": "Days_5", "dispatchTimeMax": 2,
                           "shippingProfile": "Flat $9 – UPS Ground", "returnProfile": "30 days",
                           "paymentProfile": "Managed", "returnsAccepted": false, "shippingCost": 4.95},
                  "WHATNOT": {"shippingProfile": "1-3 oz"}, "HIBID": {}}})";
  const serve::Response saved = handle(request("PUT", "/api/settings", sent));
  check_shape(saved);
  ASSERT_EQ(saved.status, 200) << text_of(saved);

  // Only the members that were sent are changed here; what remains of kDefaults checks the filling
  // in.
  json expected = kDefaults;
  expected["notifications"]["newBid"] = false;
  expected["notifications"]["emailDigest"] = true;
  expected["photoBaseUrl"] = "https://photos.example.com/lots/";
  expected["platforms"]["EBAY"]["location"] = "Dayton, OH";
  expected["platforms"]["EBAY"]["duration"] = "Days_5";
  expected["platforms"]["EBAY"]["dispatchTimeMax"] = 2;
  expected["platforms"]["EBAY"]["shippingProfile"] = "Flat $9 – UPS Ground";
  expected["platforms"]["EBAY"]["returnProfile"] = "30 days";
  expected["platforms"]["EBAY"]["paymentProfile"] = "Managed";
  expected["platforms"]["EBAY"]["returnsAccepted"] = false;
  expected["platforms"]["EBAY"]["shippingCost"] = 4.95;
  expected["platforms"]["WHATNOT"]["shippingProfile"] = "1-3 oz";
  EXPECT_EQ(body_of(saved), expected);
  // A separate GET shows that the PUT's answer is what was stored, not just an echo of the
  // request.
  EXPECT_EQ(body_of(handle(request("GET", "/api/settings"))), expected);
  ASSERT_TRUE(store.settings.has_value());
  // Both sides are compared as parsed JSON, so the order of members and the spacing of the stored
  // text do not matter. The stored text already holds the defaults that were filled in.
  EXPECT_EQ(json::parse(*store.settings), expected) << "the store keeps what the answer says";

  // A second PUT replaces the whole object.
  ASSERT_EQ(status_of(request("PUT", "/api/settings", "{}")), 200);
  // If the second PUT were merged into the first, "Dayton, OH" and the other values would still be
  // here.
  EXPECT_EQ(body_of(handle(request("GET", "/api/settings"))), kDefaults);
}

// One fault refuses the whole body, and the reader goes on to collect the rest: a bad duration and
// a dispatchTimeMax of 31 are both named. A field is given as its dotted path from the root.
TEST_F(SettingsApi, EveryFaultyMemberIsNamedAndNothingIsKept) {
  const struct {
    std::string body;
    // Must be listed in byte order, because the names from the answer are sorted before the
    // comparison. Capitals come before small letters, so "returnShippingPaidBy" stands ahead of
    // "returnsWithin".
    std::vector<std::string> fields;
  } cases[] = {
      {R"({"photoBaseUrl": "http://example.com/photos/"})", {"photoBaseUrl"}},
      {R"({"photoBaseUrl": "https://"})", {"photoBaseUrl"}},
      {R"({"photoBaseUrl": "https://example.com/a b/"})", {"photoBaseUrl"}},
      {R"({"photoBaseUrl": "https://example.com/?x=1"})", {"photoBaseUrl"}},
      {R"({"photoBaseUrl": 7})", {"photoBaseUrl"}},
      {R"({"notifications": {"newBid": "yes"}})", {"notifications.newBid"}},
      {R"({"notifications": []})", {"notifications"}},
      {R"({"platforms": {"EBAY": {"duration": "Days_8", "dispatchTimeMax": 31}}})",
       {"platforms.EBAY.dispatchTimeMax", "platforms.EBAY.duration"}},
      {R"({"platforms": {"EBAY": {"dispatchTimeMax": 2.5}}})", {"platforms.EBAY.dispatchTimeMax"}},
      {R"({"platforms": {"EBAY": {"location": " Dayton"}}})", {"platforms.EBAY.location"}},
      {R"({"platforms": {"EBAY": {"returnProfile": "line\nbreak", "shippingProfile": "A", "paymentProfile": "B"}}})",
       {"platforms.EBAY.returnProfile"}},
      // Business policies go all three or none; each missing one is named.
      {R"({"platforms": {"EBAY": {"returnProfile": "30 days"}}})",
       {"platforms.EBAY.paymentProfile", "platforms.EBAY.shippingProfile"}},
      // An auction's duration: GTC is only for fixed price, which always has it.
      {R"({"platforms": {"EBAY": {"duration": "GTC"}}})", {"platforms.EBAY.duration"}},
      {R"({"platforms": {"EBAY": {"returnsWithin": "Days_45", "returnShippingPaidBy": "Nobody"}}})",
       {"platforms.EBAY.returnShippingPaidBy", "platforms.EBAY.returnsWithin"}},
      {R"({"platforms": {"EBAY": {"shippingCost": 4.955}}})", {"platforms.EBAY.shippingCost"}},
      {R"({"platforms": {"EBAY": {"shippingCost": -1}}})", {"platforms.EBAY.shippingCost"}},
      {R"({"platforms": {"EBAY": {"shippingCost": "4.95"}}})", {"platforms.EBAY.shippingCost"}},
      {R"({"platforms": {"EBAY": {"returnsAccepted": "yes"}}})", {"platforms.EBAY.returnsAccepted"}},
      {"{\"platforms\": {\"WHATNOT\": {\"shippingProfile\": \"" + std::string(101, 'x') + "\"}}}",
       {"platforms.WHATNOT.shippingProfile"}},
      {R"({"platforms": {"WHATNOT": {"hazmat": "hazmat"}}})", {"platforms.WHATNOT.hazmat"}},
      // Keys are never kept: a member that is no setting is refused, not dropped.
      {R"({"platforms": {"WHATNOT": {"apiKey": "sk_live_1"}}})", {"platforms.WHATNOT.apiKey"}},
      {R"({"platforms": {"EBAY": {}, "EBAI": {}}})", {"platforms.EBAI"}},
      {R"({"theme": "dark", "notifications": {"push": true}})", {"notifications.push", "theme"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Clears the store for each row, so that a body wrongly kept by one row is not blamed on the
    // next.
    store.settings.reset();
    const serve::Response answer = handle(request("PUT", "/api/settings", c.body));
    check_shape(answer);
    EXPECT_EQ(answer.status, 422);
    const json body = body_of(answer);
    std::vector<std::string> fields;
    for (const json& error : body["errors"]) fields.push_back(error["field"]);
    // Sorting leaves the order in which the API reports faults open; only the set of names is
    // checked.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, c.fields);
    EXPECT_FALSE(store.settings.has_value()) << "a refused body was kept";
  }
}

// These bodies fail before any member is looked at, hence 400, 415 or 413 instead of the 422
// above. The oversized body is one byte past the limit and all spaces, yet it gets 413 and not a
// parse error.
TEST_F(SettingsApi, BodiesThatAreNoSettingsObject) {
  EXPECT_EQ(status_of(request("PUT", "/api/settings", "[]")), 400);
  EXPECT_EQ(status_of(request("PUT", "/api/settings", "{")), 400);
  EXPECT_EQ(status_of(request("PUT", "/api/settings", "{}", "text/plain")), 415);
  EXPECT_EQ(status_of(request("PUT", "/api/settings", std::string(api::kMaxJsonBody + 1, ' '))), 413);
  // The path exists but takes no POST, so the answer is 405 and must carry the methods that are
  // allowed.
  const serve::Response refused = handle(request("POST", "/api/settings", "{}"));
  EXPECT_EQ(refused.status, 405);
  ASSERT_NE(refused.header("Allow"), nullptr);
  EXPECT_EQ(*refused.header("Allow"), "GET, PUT");
  // Checked once at the end, as none of the requests above may write to the store.
  EXPECT_FALSE(store.settings.has_value());
}

// A value an older Gavelry kept and today's rules refuse is shown, so that
// the user can mend it in Settings; the export names it meanwhile.
TEST_F(SettingsApi, SavedSettingsAreShownEvenWhereTodaysRulesRefuseThem) {
  // Both changes break rules that a PUT enforces: GTC is no auction duration, and a return profile
  // needs the other two beside it. Such values can only get in by writing to the store directly,
  // as done below.
  json kept = kDefaults;
  kept["platforms"]["EBAY"]["duration"] = "GTC";
  kept["platforms"]["EBAY"]["returnProfile"] = "30 days";
  store.settings = kept.dump();
  const serve::Response answer = handle(request("GET", "/api/settings"));
  ASSERT_EQ(answer.status, 200) << text_of(answer);
  // GET must give back stored values without applying the checks of PUT; otherwise this would be
  // an error or a changed value.
  EXPECT_EQ(body_of(answer), kept);
}

TEST_F(SettingsApi, SavedSettingsThatCannotBeReadAreTheServersFault) {
  // The text is present but is not JSON, which differs from an empty store: that one answers 200
  // with the defaults, this one 500.
  store.settings = "{not json";
  const serve::Response answer = handle(request("GET", "/api/settings"));
  check_shape(answer);
  EXPECT_EQ(answer.status, 500);
}

}  // namespace
}  // namespace gavelry::testing
