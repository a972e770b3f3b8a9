#include <gtest/gtest.h>

#include <string>

#include "api/json_object.hpp"

namespace gavelry::api {
namespace {

using Type = JsonValue::Type;

TEST(JsonObject, KeepsTopLevelMembersInOrderWithTheirKindsAndTexts) {
  const auto object = read_json_object(
      R"({"a":1,"b":"x\u00e9","c":null,"d":true,"e":[1,{"f":2}],"g":{"h":[]},"i":1.50,"j":-0,"k":1e2,"a":false,)"
      R"("l":18446744073709551615,"m":-9223372036854775808,"n":123456789012345678901234567890})");
  ASSERT_TRUE(object) << object.error().message;
  const std::vector<JsonMember> expected = {
      {"a", {Type::Number, "1"}},
      {"b", {Type::String, "x\xC3\xA9"}},
      {"c", {Type::Null, ""}},
      {"d", {Type::Boolean, "true"}},
      {"e", {Type::Array, R"([1,{"f":2}])"}},  // a nested member keeps its own text
      {"g", {Type::Object, R"({"h":[]})"}},
      {"i", {Type::Number, "1.50"}},  // the text as written, not 1.5
      {"j", {Type::Number, "0"}},
      {"k", {Type::Number, "1e2"}},
      {"a", {Type::Boolean, "false"}},  // a repeated name is kept for the reader to refuse
      {"l", {Type::Number, "18446744073709551615"}},
      {"m", {Type::Number, "-9223372036854775808"}},
      {"n", {Type::Number, "123456789012345678901234567890"}},
  };
  EXPECT_EQ(object->members, expected);
}

TEST(JsonObject, DeepNestingInsideAMemberIsOnlyItsKind) {
  const std::string deep = R"({"a":)" + std::string(200'000, '[') + std::string(200'000, ']') + R"(,"b":2})";
  const auto object = read_json_object(deep);
  ASSERT_TRUE(object) << object.error().message;
  EXPECT_EQ(object->members, (std::vector<JsonMember>{{"a", {Type::Array, ""}}, {"b", {Type::Number, "2"}}}));
}

TEST(JsonObject, UnreadableOrNonObjectBodiesFailWithoutFields) {
  const std::string_view bad[] = {
      "",
      "   ",
      "{",
      "[]",
      "[{}]",
      "12",
      R"("x")",
      "null",
      R"({"a":1,})",
      R"({"a":NaN})",
      R"({"a":Infinity})",
      "{'a':1}",
      R"({"a":1} x)",
      "{} {}",
      R"({"a":01})",
      R"({"a":"\ud800"})",  // a lone surrogate
      "{\"a\":\"\xFF\"}",   // not UTF-8
      "{\"a\":\"tab\tinside\"}",
      std::string_view("{\"a\":1}\0", 8),  // a NUL after the object
  };
  for (const auto text : bad) {
    const auto object = read_json_object(text);
    ASSERT_FALSE(object) << text;
    EXPECT_TRUE(object.error().fields.empty()) << text;
    EXPECT_FALSE(object.error().message.empty());
  }
}

TEST(JsonObject, NumberBeyondADoubleNamesItsMember) {
  const struct {
    std::string_view text, field;
  } cases[] = {
      {R"({"title":"x","startingPrice":1e400})", "startingPrice"},
      {R"({"amount":-1e400,"x":1})", "amount"},
      {R"({"a":[1,[1e999]]})", "a"},
  };
  for (const auto& c : cases) {
    const auto object = read_json_object(c.text);
    ASSERT_FALSE(object) << c.text;
    ASSERT_EQ(object.error().fields.size(), 1u) << c.text;
    EXPECT_EQ(object.error().fields[0].field, c.field);
  }
}

TEST(JsonObject, ANestedMemberKeepsTheOrderItsObjectsWereWrittenIn) {
  const auto object =
      read_json_object(R"({"listings":[{"platform":"EBAY","aspects":{"Type":"SLR","Brand":"Nikon"}}]})");
  ASSERT_TRUE(object) << object.error().message;
  ASSERT_EQ(object->members.size(), 1u);
  EXPECT_EQ(object->members[0].value.text, R"([{"platform":"EBAY","aspects":{"Type":"SLR","Brand":"Nikon"}}])");
}

// A parser keeps one of two members of one name without a word: a nested
// object that gives a name twice is refused, naming where it stands. The top
// object's own are kept for the body's reader, which names them.
TEST(JsonObject, ANestedObjectGivingANameTwiceNamesIt) {
  const struct {
    std::string_view text, field;
  } cases[] = {
      {R"({"listings":[{"platform":"EBAY","aspects":{"Brand":"Nikon","Brand":"Canon"}}]})",
       "listings[0].aspects.Brand"},
      {R"({"listings":[{"platform":"EBAY"},{"platform":"HIBID","category":"a","category":"b"}]})",
       "listings[1].category"},
      {R"({"lots":[{"id":"1","listings":[]},{"id":"2","listings":[[],{"a":{"b":1,"c":2,"b":3}}]}]})",
       "lots[1].listings[1].a.b"},
      {R"({"filter":{"q":"x","q":"y"},"filter":{}})", "filter.q"},
      {R"({"a":[{"x":1,"y":{"x":1,"x":2}}]})", "a[0].y.x"},
  };
  for (const auto& c : cases) {
    const auto object = read_json_object(c.text);
    ASSERT_FALSE(object) << c.text;
    ASSERT_EQ(object.error().fields.size(), 1u) << c.text;
    EXPECT_EQ(object.error().fields[0].field, c.field);
    EXPECT_EQ(object.error().fields[0].message, "is given more than once");
  }
  // Names apart in different objects, and the same name in sibling objects, are no repeat.
  EXPECT_TRUE(read_json_object(R"({"a":[{"x":1},{"x":2}],"b":{"x":{"x":1}},"a":1})"));
}

}  // namespace
}  // namespace gavelry::api
