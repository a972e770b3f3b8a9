#include "api/body_limits.hpp"

#include "api/request_target.hpp"

namespace gavelry::api {

std::size_t max_body_bytes(std::string_view method, std::string_view url) {
  const auto route = match_route(split_target(url).path);
  if (method == "POST" && route && (route->resource == Resource::ImportLots || route->resource == Resource::ImportResults)) {
    return kMaxCsvBody;
  }
  if (method == "POST" && route && route->resource == Resource::LotPhotos) return kMaxPhotoBody;
  return kMaxJsonBody;
}

std::string_view media_type(const serve::Request& request) {
  const std::string* header = request.header("Content-Type");
  if (header == nullptr) return {};
  std::string_view value = *header;
  value = value.substr(0, value.find(';'));
  const auto first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

bool has_media_type(const serve::Request& request, std::string_view type) {
  return serve::equals_ignoring_case(media_type(request), type);
}

}  // namespace gavelry::api
