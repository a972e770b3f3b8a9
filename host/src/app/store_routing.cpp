/*
 * Decides from a URL's path whether a request belongs to the API, and writes the store's kind into
 * HTML answers. The marking edits the body's bytes in place and then corrects a Content-Length
 * header if the response has one.
 */
#include "app/store_routing.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace gavelry::app {
namespace {

// The path of an absolute URL: what follows "scheme://authority", up to "?" or "#".
std::string_view url_path(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return {};
  const auto path_start = url.find('/', scheme_end + 3);
  if (path_start == std::string_view::npos) return {};
  std::string_view path = url.substr(path_start);
  return path.substr(0, path.find_first_of("?#"));
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The casts matter: std::tolower is undefined for a negative char.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool is_api_request(std::string_view url) {
  const std::string_view path = url_path(url);
  // The slash in the prefix keeps a path such as "/apis" with the asset handler.
  return path == "/api" || path.starts_with("/api/");
}

void mark_store_mode(serve::Response& response, std::string_view store_kind) {
  const std::string* type = response.header("Content-Type");
  // A prefix test, so "text/html; charset=utf-8" counts too.
  if (type == nullptr || !starts_with_ignoring_case(*type, "text/html")) return;
  const std::string meta = "<meta name=\"gavelry-store\" content=\"" + std::string(store_kind) + "\">";
  std::string_view body(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  // After the opening <head ...>, or at the very start when the document has none.
  std::size_t at = 0;
  for (std::size_t i = body.find('<'); i != std::string_view::npos; i = body.find('<', i + 1)) {
    // The character after the name must end it, or "<header>" would match. In
    // "<html><head><title>" the tag is found at 6 and closes at 11, so the meta goes in at 12.
    if (starts_with_ignoring_case(body.substr(i), "<head") &&
        (i + 5 == body.size() || body[i + 5] == '>' || std::isspace(static_cast<unsigned char>(body[i + 5])))) {
      const auto close = body.find('>', i);
      if (close != std::string_view::npos) at = close + 1;
      break;
    }
  }
  // May reallocate the bytes that `body` views; don't read `body` after this.
  response.body.insert(response.body.begin() + static_cast<std::ptrdiff_t>(at), meta.begin(), meta.end());
  for (serve::Header& header : response.headers) {
    // Prefix and length 14 together make an exact match that ignores case.
    if (starts_with_ignoring_case(header.name, "content-length") && header.name.size() == 14) {
      header.value = std::to_string(response.body.size());
    }
  }
}

}  // namespace gavelry::app
