/*
 * Wraps a json-glib node so that lookups can be chained without checks: a missing member, a wrong
 * container or an index past the end gives a null node, which the readers turn into an empty
 * string, 0 or false. Malformed text gives no Json, since parse returns an empty optional.
 */
#include "json.hpp"

namespace gavelry::window_test {

std::optional<Json> Json::parse(const std::string& text) {
  JsonParser* parser = json_parser_new();
  std::optional<Json> result;
  if (json_parser_load_from_data(parser, text.c_str(), static_cast<gssize>(text.size()), nullptr)) {
    // The parser owns the root, so the constructor must copy it before the parser is released
    // below.
    result.emplace(json_parser_get_root(parser));
  }
  g_object_unref(parser);
  return result;
}

Json::Json(JsonNode* node)
    : node_(node != nullptr ? json_node_copy(node) : json_node_new(JSON_NODE_NULL), json_node_unref) {}

bool Json::is_object() const { return JSON_NODE_HOLDS_OBJECT(node_.get()); }
bool Json::is_array() const { return JSON_NODE_HOLDS_ARRAY(node_.get()); }
bool Json::is_null() const { return JSON_NODE_HOLDS_NULL(node_.get()); }

bool Json::has(const char* member) const {
  return is_object() && json_object_has_member(json_node_get_object(node_.get()), member);
}

Json Json::operator[](const char* member) const {
  if (!has(member)) return Json(nullptr);
  return Json(json_object_get_member(json_node_get_object(node_.get()), member));
}

Json Json::operator[](unsigned index) const {
  // A negative int index arrives as a huge unsigned (-1 as 4294967295) and fails the size check.
  if (!is_array() || index >= size()) return Json(nullptr);
  return Json(json_array_get_element(json_node_get_array(node_.get()), index));
}

unsigned Json::size() const { return is_array() ? json_array_get_length(json_node_get_array(node_.get())) : 0; }

std::string Json::str() const {
  if (JSON_NODE_HOLDS_VALUE(node_.get()) && json_node_get_value_type(node_.get()) == G_TYPE_STRING) {
    return json_node_get_string(node_.get());
  }
  return {};
}

std::optional<std::string> Json::optional_str() const {
  // A missing member counts as null too, but a number such as 12 gives an empty string.
  if (is_null()) return std::nullopt;
  return str();
}

long long Json::integer() const {
  if (!JSON_NODE_HOLDS_VALUE(node_.get())) return 0;
  const GType type = json_node_get_value_type(node_.get());
  if (type == G_TYPE_INT64) return json_node_get_int(node_.get());
  // Truncates toward zero: 12.9 gives 12.
  if (type == G_TYPE_DOUBLE) return static_cast<long long>(json_node_get_double(node_.get()));
  return 0;
}

bool Json::boolean() const {
  return JSON_NODE_HOLDS_VALUE(node_.get()) && json_node_get_value_type(node_.get()) == G_TYPE_BOOLEAN &&
         json_node_get_boolean(node_.get());
}

std::string Json::text() const {
  // Unlike str(), this keeps a string's quotes.
  gchar* text = json_to_string(node_.get(), FALSE);
  std::string out(text);
  g_free(text);
  return out;
}

}  // namespace gavelry::window_test
