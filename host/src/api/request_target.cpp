#include "api/request_target.hpp"

#include "serve/text_decoding.hpp"

namespace gavelry::api {
namespace {

std::string form_decode(std::string_view text) {
  std::string spaced(text);
  for (char& c : spaced) {
    if (c == '+') c = ' ';
  }
  return serve::percent_decode_lossy(spaced);
}

}  // namespace

Target split_target(std::string_view url) {
  // Drop "scheme://authority"; a bare path starts at its first character.
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos &&
                                               url.find_first_of("/?#") == scheme_end + 1) {
    const auto path_start = url.find_first_of("/?#", scheme_end + 3);
    url = path_start == std::string_view::npos ? std::string_view{} : url.substr(path_start);
  }
  url = url.substr(0, url.find('#'));
  const auto question = url.find('?');
  if (question == std::string_view::npos) return {url, {}};
  return {url.substr(0, question), url.substr(question + 1)};
}

std::vector<QueryParam> parse_query(std::string_view query) {
  std::vector<QueryParam> params;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    params.push_back({form_decode(pair.substr(0, eq)),
                      eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1))});
  }
  return params;
}

}  // namespace gavelry::api
