#pragma once
// From a request URL to the asset keys to try, in order.

#include <array>
#include <string>
#include <string_view>

namespace gavelry::serve {

// The part of the URL after the origin, cut at the first "?" or "#"; empty
// when the URL does not start with the origin.
std::string_view path_after_origin(std::string_view url, std::string_view origin);

// Drops one trailing "/", percent-decodes (invalid UTF-8 becomes U+FFFD),
// then gives "index.html" for an empty path or drops one leading "/".
std::string normalize_request_path(std::string_view path);

// The path, the path + ".html", the path + "/index.html" and "index.html",
// each made a key by a leading "/" unless it already has one.
std::array<std::string, 4> candidate_keys(std::string_view normalized_path);

}  // namespace gavelry::serve
