/*
 * Finds the table row for a request by comparing method and path with each row in turn. A pattern
 * and a path are walked side by side, segment by segment, and placeholders store what they take in
 * the parameters. The walk goes on past rows that fit the path but not the method, collecting
 * their methods for Allow.
 */
#include "api/routes.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <vector>

#include "platforms/registry.hpp"

namespace gavelry::api {
namespace {

std::optional<domain::RecordId> parse_id(std::string_view text) {
  // A first digit of 1 to 9 rules out zero, signs and leading zeros, so each id has one spelling.
  if (text.empty() || text.size() > 19 || text[0] < '1' || text[0] > '9') return std::nullopt;
  constexpr auto kMax = std::numeric_limits<domain::RecordId>::max();
  domain::RecordId id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, as signed overflow is undefined. With a 64-bit maximum ending in
    // 5807, the digits up to 580 may be followed by 7 but not by 8.
    if (id > (kMax - digit) / 10) return std::nullopt;
    id = id * 10 + digit;
  }
  return id;
}

bool plain_file_name(std::string_view text) {
  return !text.empty() && text[0] != '.' && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
  });
}

// Whether the path's `segment` fits the pattern's `part`, keeping what a
// placeholder takes.
bool fits(std::string_view part, std::string_view segment, PathParams& params) {
  if (part == "{id}") {
    const auto id = parse_id(segment);
    if (id) params.id = *id;
    return id.has_value();
  }
  if (part == "{backup}" || part == "{platform}") {
    if (part == "{backup}" ? !plain_file_name(segment) : platforms::marketplace_at(segment) == nullptr) return false;
    params.name = std::string(segment);
    return true;
  }
  return part == segment;
}

std::optional<PathParams> match(std::string_view pattern, std::string_view path) {
  PathParams params;
  std::size_t at_pattern = 0, at_path = 0;
  while (true) {
    const auto pattern_end = pattern.find('/', at_pattern);
    const auto path_end = path.find('/', at_path);
    // At the last segment the end is npos; the length is then far too large and substr cuts it to
    // what is left.
    if (!fits(pattern.substr(at_pattern, pattern_end - at_pattern), path.substr(at_path, path_end - at_path),
              params)) {
      return std::nullopt;
    }
    if (pattern_end == std::string_view::npos || path_end == std::string_view::npos) {
      // "/lots" against "/lots/7" ends here: one side is at npos, the other is not.
      if (pattern_end != path_end) return std::nullopt;  // one has segments left
      return params;
    }
    at_pattern = pattern_end + 1;
    at_path = path_end + 1;
  }
}

}  // namespace

Routing find_route(std::span<const Route> table, std::string_view method, std::string_view path) {
  Routing found;
  std::vector<std::string_view> methods;
  for (const Route& route : table) {
    auto params = match(route.pattern, path);
    if (!params) continue;
    if (route.method == method) {
      found.route = &route;
      found.params = std::move(*params);
      return found;
    }
    // Several patterns can take one path, and Allow should name a method once.
    if (std::find(methods.begin(), methods.end(), route.method) == methods.end()) methods.push_back(route.method);
  }
  for (const std::string_view other : methods) {
    if (!found.allow.empty()) found.allow += ", ";
    found.allow += other;
  }
  return found;
}

}  // namespace gavelry::api
