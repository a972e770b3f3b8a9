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

}  // namespace gavelry::api
