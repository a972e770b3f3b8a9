// GET /api/platforms: each platform that takes listing files as the page
// needs it, from the platforms' own descriptions: names, paths, limits,
// fields with their allowed values, and the settings' choices.

#include <gtest/gtest.h>

#include <string>

#include "api_fixture.hpp"

namespace gavelry::testing {
namespace {

using PlatformsApi = ApiTest;

const json* member_named(const json& list, const std::string& name) {
  for (const json& entry : list) {
    if (entry.value("name", "") == name) return &entry;
  }
  return nullptr;
}

TEST_F(PlatformsApi, EachPlatformWithItsLimitsFieldsAndChoices) {
  const serve::Response answer = handle(request("GET", "/api/platforms"));
  check_shape(answer);
  ASSERT_EQ(answer.status, 200);
  const json body = body_of(answer);
  const json& list = body.at("platforms");
  ASSERT_EQ(list.size(), 4u);
  std::vector<std::string> order;
  for (const json& platform : list) order.push_back(platform.at("platform"));
  EXPECT_EQ(order, (std::vector<std::string>{"WHATNOT", "EBAY", "HIBID", "PROXIBID"}));

  const struct {
    std::size_t at;
    std::string name, path;
    int title;
    bool needs_photos, reserve;
    std::string numbering;
  } cases[] = {
      {0, "Whatnot", "whatnot", 80, false, false, "LOT_ID"},
      {1, "eBay", "ebay", 80, true, false, "LOT_ID"},
      {2, "HiBid", "hibid", 50, false, true, "DIGITS"},
      {3, "Proxibid", "proxibid", 100, false, false, "CATALOG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json& platform = list.at(c.at);
    EXPECT_EQ(platform.at("name"), c.name);
    EXPECT_EQ(platform.at("path"), c.path);
    EXPECT_EQ(platform.at("limits").at("title"), c.title);
    EXPECT_EQ(platform.at("limits").at("needsPhotos"), c.needs_photos);
    EXPECT_EQ(platform.at("limits").at("carriesReserve"), c.reserve);
    EXPECT_EQ(platform.at("numbering"), c.numbering);
    EXPECT_FALSE(platform.at("uploadSteps").get<std::string>().empty());
  }

  // Whatnot's categories come from its taxonomy, and only they are taken.
  const json* category = member_named(list.at(0).at("fields"), "category");
  ASSERT_NE(category, nullptr);
  EXPECT_TRUE(category->at("required").get<bool>());
  EXPECT_TRUE(category->at("choicesOnly").get<bool>());
  EXPECT_GT(category->at("choices").size(), 200u);
  bool pokemon = false;
  for (const json& choice : category->at("choices")) pokemon |= choice.at("value") == "Trading Card Games > Pokémon Cards";
  EXPECT_TRUE(pokemon);
  // eBay's conditions are ids with their names.
  const json* condition = member_named(list.at(1).at("fields"), "condition");
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->at("choices").at(0), (json{{"value", "1000"}, {"label", "1000 New"}}));
  // The settings' choices: an eBay auction's durations, without GTC.
  const json* duration = member_named(list.at(1).at("settings"), "duration");
  ASSERT_NE(duration, nullptr);
  std::vector<std::string> durations;
  for (const json& choice : duration->at("choices")) durations.push_back(choice.at("value"));
  EXPECT_EQ(durations, (std::vector<std::string>{"Days_1", "Days_3", "Days_5", "Days_7", "Days_10"}));
  // HiBid's note that it publishes no layout.
  EXPECT_NE(list.at(2).at("fileNotice").get<std::string>().find("publishes no file layout"), std::string::npos);

  const serve::Response refused = handle(request("POST", "/api/platforms", "{}"));
  EXPECT_EQ(refused.status, 405);
}

}  // namespace
}  // namespace gavelry::testing
