#include "shell/navigation.hpp"

namespace gavelry::shell {
namespace {

// `uri` is `origin` itself or a path, query or fragment under it; not a
// longer host that starts with the same letters.
bool under(std::string_view origin, std::string_view uri) {
  if (origin.empty() || !uri.starts_with(origin)) return false;
  const std::string_view rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace

bool stays_in_app(std::string_view origin, std::string_view uri) {
  if (uri == "about:blank") return true;
  constexpr std::string_view kObjectUrl = "blob:";
  if (uri.starts_with(kObjectUrl)) uri.remove_prefix(kObjectUrl.size());
  return under(origin, uri);
}

}  // namespace gavelry::shell
