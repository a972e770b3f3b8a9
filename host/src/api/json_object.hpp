#pragma once
// A request body read as one JSON object, member by member. Nearly every
// request field is a scalar; a nested value keeps its JSON text for the field
// that reads it. Numbers keep their own text so that amounts are read exactly
// (see codecs/decimal.hpp).

#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace gavelry::api {

struct JsonValue {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  // A string's content; a number's text as written ("19.99", "1e2", "-0");
  // "true" or "false"; an array's or object's JSON text (compact); empty
  // for null.
  std::string text;
  bool operator==(const JsonValue&) const = default;
};

struct JsonMember {
  std::string name;
  JsonValue value;
  bool operator==(const JsonMember&) const = default;
};

// The members in the order written; a repeated name appears each time.
struct JsonObject {
  std::vector<JsonMember> members;
};

// Fails with InvalidArgument: without fields when the text is not JSON or its
// value is not an object (the client sent something unreadable: 400); with
// the one member at fault when a number is beyond what the parser represents
// ("1e400") or a nested object gives a name twice ("listings[0].category"),
// which are valid JSON with a wrong value (422). The top object's members
// are kept as written, repeated names too: the body's reader names those.
Result<JsonObject> read_json_object(std::string_view text);

}  // namespace gavelry::api
