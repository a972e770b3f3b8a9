/*
 * Decides whether a route may read a request's body and shapes the answer when it may not. Each
 * BodyKind pairs a size limit and a media type test with the details of their refusals; admit
 * checks a request against one, and the read templates in the header then pass a failed reader's
 * error through refusal.
 */
#include "api/request_body.hpp"

#include "api/body_limits.hpp"
#include "api/problem.hpp"

namespace gavelry::api {
namespace {

bool is_json(std::string_view type) { return serve::equals_ignoring_case(type, "application/json"); }

bool is_csv(std::string_view type) { return serve::equals_ignoring_case(type, "text/csv"); }

bool may_be_image(std::string_view type) {
  if (type.empty()) return true;
  const auto starts = [&](std::string_view prefix) {
    // Compares only as many characters as the prefix has: "IMAGE/PNG" is cut to "IMAGE/" and
    // matches.
    return type.size() >= prefix.size() && serve::equals_ignoring_case(type.substr(0, prefix.size()), prefix);
  };
  return starts("image/") || serve::equals_ignoring_case(type, "application/octet-stream");
}

std::string larger_than(std::string_view what, std::size_t bytes) {
  return "The " + std::string(what) + " is larger than " + std::to_string(bytes) + " bytes.";
}

}  // namespace

const BodyKind kJsonBody{kMaxJsonBody, larger_than("body", kMaxJsonBody), is_json,
                         "The body must be sent as application/json."};
const BodyKind kLotsFileBody{kMaxCsvBody, larger_than("file", kMaxCsvBody), is_csv,
                             "The file must be sent as text/csv."};
const BodyKind kReportFileBody{kMaxCsvBody, larger_than("file", kMaxCsvBody), is_csv,
                               "The report must be sent as text/csv."};
// The shift divides by 1048576 and drops any remainder, so a limit of 20971520 would read as 20
// MiB.
const BodyKind kPhotoBody{kMaxPhotoBody, "The photo is larger than " + std::to_string(kMaxPhotoBody >> 20) + " MiB.",
                          may_be_image, "The body must be an image: JPEG, PNG, WebP or HEIC."};

// The result is a view into the header's own string and must not outlive it.
std::string_view media_type(const serve::Request& request) {
  const std::string* header = request.header("Content-Type");
  if (header == nullptr) return {};
  std::string_view value = *header;
  value = value.substr(0, value.find(';'));
  const auto first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For " text/csv ; charset=utf-8" first is 1 and the last non-blank is 8, which gives the 8
  // characters of "text/csv".
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// A body of exactly max_bytes passes. The RequestBody keeps a pointer to `request`, which has to
// outlive it.
BodyOr<RequestBody> RequestBody::admit(const serve::Request& request, const BodyKind& kind) {
  if (request.body.size() > kind.max_bytes) return tl::unexpected(problem(413, kind.too_large));
  if (!kind.takes(media_type(request))) return tl::unexpected(problem(415, kind.wrong_type));
  return RequestBody(request);
}

serve::Response RequestBody::refusal(Error error) {
  // A reader fails only on what the client sent; anything else is answered
  // as the failure it is.
  if (error.kind != ErrorKind::InvalidArgument) return problem_for(error);
  // Settled before error.fields is moved from, after which its emptiness would tell nothing.
  const int status = error.fields.empty() ? 400 : 422;
  return problem(status, std::move(error.message), std::move(error.fields));
}

}  // namespace gavelry::api
