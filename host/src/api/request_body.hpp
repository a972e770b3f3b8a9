#pragma once
// A request's body, read the one way every route that takes one reads it:
// larger than the route takes is 413 and of a type it does not read is 415,
// both before a byte is looked at; then text its reader cannot read at all is
// 400, and a body with fields at fault is 422 naming each of them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "api/json_object.hpp"
#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// What a route takes as its body, and the details of its refusals.
struct BodyKind {
  std::size_t max_bytes = 0;
  std::string too_large;                       // the 413's detail
  bool (*takes)(std::string_view media_type);  // the declared type, its parameters left off
  std::string wrong_type;                      // the 415's detail
};

// application/json up to kMaxJsonBody: every body that is not a file.
extern const BodyKind kJsonBody;
// A CSV file of lots to import (text/csv, up to kMaxCsvBody).
extern const BodyKind kLotsFileBody;
// A platform's report of its sales (text/csv, up to kMaxCsvBody).
extern const BodyKind kReportFileBody;
// A photo as the camera or phone made it, up to kMaxPhotoBody: the bytes say
// what image it is, so a vague type (application/octet-stream, or none) is
// taken, and only a type that says it is something else is refused.
extern const BodyKind kPhotoBody;

// The body's declared media type without its parameters and blanks
// ("application/json" of "application/json; charset=utf-8"); empty when none.
std::string_view media_type(const serve::Request& request);

// A value read from a body, or the answer that refuses the body.
template <class T>
using BodyOr = tl::expected<T, serve::Response>;

// A body whose size and type its route takes.
class RequestBody {
 public:
  // The body, or the 413 or 415 that refuses it.
  static BodyOr<RequestBody> admit(const serve::Request& request, const BodyKind& kind);

  std::span<const std::uint8_t> bytes() const { return request_->body; }
  std::string_view text() const {
    return {reinterpret_cast<const char*>(request_->body.data()), request_->body.size()};
  }

  // The body as `reader` reads it, or the 400 or 422 that refuses it. A
  // reader takes the text (read_settings) or the members of one JSON object
  // (read_new_lot); either fails with InvalidArgument, naming no field when
  // nothing could be read and every field at fault otherwise.
  template <class Reader>
  auto read(Reader reader) const {
    if constexpr (std::is_invocable_v<Reader, const JsonObject&>) {
      using T = typename std::invoke_result_t<Reader, const JsonObject&>::value_type;
      auto object = read_json_object(text());
      if (!object) return BodyOr<T>(tl::unexpect, refusal(std::move(object.error())));
      return checked(reader(*object));
    } else {
      return checked(reader(text()));
    }
  }

 private:
  explicit RequestBody(const serve::Request& request) : request_(&request) {}

  template <class T>
  static BodyOr<T> checked(Result<T> value) {
    if (!value) return BodyOr<T>(tl::unexpect, refusal(std::move(value.error())));
    return std::move(*value);
  }
  static serve::Response refusal(Error error);

  const serve::Request* request_;
};

// RequestBody::admit, then read: for a route that checks nothing in between.
template <class Reader>
auto read_body(const serve::Request& request, const BodyKind& kind, Reader reader) {
  using Read = decltype(std::declval<const RequestBody&>().read(reader));
  auto body = RequestBody::admit(request, kind);
  if (!body) return Read(tl::unexpect, std::move(body.error()));
  return body->read(std::move(reader));
}

// A JSON body, the kind nearly every route takes.
template <class Reader>
auto read_json_body(const serve::Request& request, Reader reader) {
  return read_body(request, kJsonBody, std::move(reader));
}

}  // namespace gavelry::api
