#pragma once
// Error answers in one shape (RFC 9457 problem details): type "about:blank",
// the status phrase as title, a human detail, and "errors" listing each
// offending field (empty when no field is at fault). The transports use
// problem() too, for the answers they give before the API sees a request.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// Largest request body the API reads; the HTTP transport answers 413 from
// Content-Length before reading, the API checks again.
inline constexpr std::size_t kMaxJsonBody = 1 << 20;

// "Not Found", "Unprocessable Content", ...; "Error" for a status not used here.
std::string_view status_phrase(int status);

// An application/problem+json answer with Cache-Control: no-store.
serve::Response problem(int status, std::string detail, std::vector<FieldError> errors = {});

// The same with error objects the caller built, for faults that say more than
// a field and a message (an import's row and column beside them).
serve::Response problem_listing(int status, std::string detail, nlohmann::ordered_json errors);

// The answer for a store's error: InvalidArgument 422 with its fields,
// NotFound 404, Conflict 409, Unavailable 503, the rest 500 with a detail that
// tells nothing of the internals.
serve::Response problem_for(const Error& error);

// An application/json answer with Cache-Control: no-store.
serve::Response json_response(int status, const nlohmann::ordered_json& body);

// Serialises a JSON value as a response body; text that is not valid UTF-8 is
// replaced rather than thrown on.
template <class Json>
std::vector<std::uint8_t> json_body(const Json& value) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return {text.begin(), text.end()};
}

}  // namespace gavelry::api
