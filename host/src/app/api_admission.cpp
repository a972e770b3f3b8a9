/*
 * Judges an API request by its head in a fixed order: Host, then Origin for methods that change
 * state, then the body limit. The first check to fail fills in the refusal and ends the judging. A
 * request that passes leaves with its size limit and a 413 answer made ready in advance.
 */
#include "app/api_admission.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "api/body_limits.hpp"
#include "api/problem.hpp"
#include "app/store_routing.hpp"

namespace gavelry::app {
namespace {

// std::equal with both ends also compares lengths, so a mere prefix does not match. The casts keep
// std::tolower defined for negative chars.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_loopback_name(std::string_view name) {
  return name == "127.0.0.1" || equal_ignoring_case(name, "localhost");
}

bool changes_state(std::string_view method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

serve::Response refusal(int status, std::string detail, std::string_view store_kind) {
  serve::Response response = api::problem(status, std::move(detail));
  response.headers.push_back({"Gavelry-Store", std::string(store_kind)});
  return response;
}

}  // namespace

bool is_own_host(std::string_view host, std::uint16_t port) {
  // "localhost:8080" splits into name and "8080"; the port is compared as text, so
  // "localhost:08080" and "localhost:" are refused.
  const auto colon = host.rfind(':');
  if (colon == std::string_view::npos) return is_loopback_name(host);
  return is_loopback_name(host.substr(0, colon)) && host.substr(colon + 1) == std::to_string(port);
}

bool is_own_origin(std::string_view origin, std::uint16_t port) {
  constexpr std::string_view scheme = "http://";
  if (origin.size() <= scheme.size() || !equal_ignoring_case(origin.substr(0, scheme.size()), scheme)) return false;
  const std::string_view authority = origin.substr(scheme.size());
  return authority.find(':') != std::string_view::npos && is_own_host(authority, port);
}

http::Admission admit_api_request(const serve::Request& head, std::uint16_t port, std::string_view store_kind) {
  http::Admission admission;
  if (!is_api_request(head.url)) return admission;
  // A request without a Host header passes this check.
  if (const std::string* host = head.header("Host"); host != nullptr && !is_own_host(*host, port)) {
    admission.refusal = refusal(403, "Requests for the store must be addressed to 127.0.0.1 or localhost.", store_kind);
    return admission;
  }
  // A missing Origin passes, and so does a foreign one on GET, HEAD or OPTIONS.
  if (const std::string* origin = head.header("Origin");
      origin != nullptr && changes_state(head.method) && !is_own_origin(*origin, port)) {
    admission.refusal = refusal(403, "Only pages of this server may change the store.", store_kind);
    return admission;
  }
  admission.max_body = api::max_body_bytes(head.method, head.url);
  admission.too_large = refusal(
      413, "The body is larger than " + std::to_string(admission.max_body) + " bytes; nothing was changed.",
      store_kind);
  return admission;
}

}  // namespace gavelry::app
