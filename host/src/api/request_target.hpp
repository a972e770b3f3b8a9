#pragma once
// What a request names: the URL split into path and query, and the query's
// parameters decoded. Pure text work; routes.hpp matches the path.

#include <string>
#include <string_view>
#include <vector>

namespace gavelry::api {

struct Target {
  std::string_view path;   // "/api/lots/7", not decoded
  std::string_view query;  // after "?", before "#"; empty when none
};

// The path and query of an absolute URL ("http://127.0.0.1:3018/api/lots?x=1",
// "gavelry://localhost/api/stats") or of a bare path ("/api/lots").
Target split_target(std::string_view url);

struct QueryParam {
  std::string name, value;
  bool operator==(const QueryParam&) const = default;
};

// Form-encoded pairs, decoded ("+" is a space, then %XX as lossy UTF-8); a
// pair without "=" has an empty value; empty pairs are skipped.
std::vector<QueryParam> parse_query(std::string_view query);

}  // namespace gavelry::api
