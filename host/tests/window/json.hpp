#pragma once
// Reading the probe's JSON answers.

#include <json-glib/json-glib.h>

#include <memory>
#include <optional>
#include <string>

namespace gavelry::window_test {

// A parsed JSON document; members are read with the accessors below.
class Json {
 public:
  static std::optional<Json> parse(const std::string& text);
  explicit Json(JsonNode* node);  // takes a reference of its own

  bool is_object() const;
  bool is_array() const;
  bool is_null() const;
  bool has(const char* member) const;
  Json operator[](const char* member) const;  // a null node when absent
  Json operator[](unsigned index) const;
  Json operator[](int index) const { return (*this)[static_cast<unsigned>(index)]; }
  unsigned size() const;

  std::string str() const;  // "" when not a string
  long long integer() const;
  bool boolean() const;
  std::optional<std::string> optional_str() const;  // nothing for null
  std::string text() const;                         // the node written out as JSON

 private:
  std::shared_ptr<JsonNode> node_;
};

}  // namespace gavelry::window_test
