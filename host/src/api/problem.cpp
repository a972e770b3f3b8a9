/*
 * Builds the JSON answers, plain ones and problems, with status, headers and body filled in.
 * problem turns field errors into JSON and passes them to problem_listing, which writes the body;
 * problem_for picks the status for an error's kind and goes through problem. InvalidArgument,
 * NotFound and Conflict carry their own message to the client, while the other kinds get a fixed
 * detail and keep the real message in the response's failure members.
 */
#include "api/problem.hpp"

#include <nlohmann/json.hpp>

namespace gavelry::api {

std::string_view status_phrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Error";
  }
}

serve::Response problem(int status, std::string detail, std::vector<FieldError> errors) {
  nlohmann::ordered_json listed = nlohmann::ordered_json::array();
  for (auto& e : errors) listed.push_back({{"field", std::move(e.field)}, {"message", std::move(e.message)}});
  return problem_listing(status, std::move(detail), std::move(listed));
}

serve::Response problem_listing(int status, std::string detail, nlohmann::ordered_json errors) {
  nlohmann::ordered_json body;
  body["type"] = "about:blank";
  body["title"] = status_phrase(status);
  body["status"] = status;
  body["detail"] = std::move(detail);
  // A value that is not an array, null included, becomes an empty list, so readers can rely on
  // errors being a list.
  body["errors"] = errors.is_array() ? std::move(errors) : nlohmann::ordered_json::array();
  return {.status = status,
          .headers = {{"Content-Type", "application/problem+json"}, {"Cache-Control", "no-store"}},
          .body = json_body(body)};
}

serve::Response problem_for(const Error& error) {
  serve::Response response;
  switch (error.kind) {
    // These three return at once and do not set failure_code and failure_message; the kinds below
    // break out to have them filled in.
    case ErrorKind::InvalidArgument: return problem(422, error.message, error.fields);
    case ErrorKind::NotFound: return problem(404, error.message);
    case ErrorKind::Conflict: return problem(409, error.message, error.fields);
    case ErrorKind::Unavailable:
      response = problem(503, "The store is busy or unreachable; try again shortly.");
      break;
    case ErrorKind::StorageFull:
      response = problem(507, "The disk that holds the store is full.");
      break;
    case ErrorKind::StorageUnusable:
      response = problem(503,
                         "The store's file cannot be read or written: it may be read-only, or moved or removed "
                         "while Gavelry runs.");
      break;
    // Unsupported is 500 here; a caller that means 415 has to test for it first, as the photo
    // upload does.
    case ErrorKind::Unsupported:
    case ErrorKind::System:
    case ErrorKind::Internal:
      response = problem(500, "The server could not complete the request.");
      break;
  }
  // Set on the response beside the body, which does not contain them.
  response.failure_code = error.code;
  response.failure_message = error.message;
  return response;
}

serve::Response json_response(int status, const nlohmann::ordered_json& body) {
  return {.status = status,
          .headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
          .body = json_body(body)};
}

}  // namespace gavelry::api
