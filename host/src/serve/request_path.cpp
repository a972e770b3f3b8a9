#include "serve/request_path.hpp"

#include "serve/text_decoding.hpp"

namespace gavelry::serve {
namespace {

std::string as_key(std::string candidate) {
  if (!candidate.starts_with('/')) candidate.insert(candidate.begin(), '/');
  return candidate;
}

}  // namespace

std::string_view path_after_origin(std::string_view url, std::string_view origin) {
  url = url.substr(0, url.find_first_of("?#"));
  return url.starts_with(origin) ? url.substr(origin.size()) : std::string_view{};
}

std::string normalize_request_path(std::string_view path) {
  // Done before decoding, so an escaped slash at the end, as in "a%2F", is kept.
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decode_lossy(path);
  if (decoded.empty()) return "index.html";
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  return decoded;
}

std::array<std::string, 4> candidate_keys(std::string_view normalized_path) {
  const std::string path(normalized_path);
  return {as_key(path), as_key(path + ".html"), as_key(path + "/index.html"), as_key("index.html")};
}

}  // namespace gavelry::serve
