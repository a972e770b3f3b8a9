/*
 * Finds the route by method and path; without a match or a route body, the null checks fall back
 * to kMaxJsonBody.
 */
#include "api/body_limits.hpp"

#include "api/request_target.hpp"
#include "api/routes.hpp"

namespace gavelry::api {

std::size_t max_body_bytes(std::string_view method, std::string_view url) {
  const Routing found = find_route(api_routes(), method, split_target(url).path);
  return found.route != nullptr && found.route->body != nullptr ? found.route->body->max_bytes : kMaxJsonBody;
}

}  // namespace gavelry::api
