#pragma once
// Request and response as the app-origin handler sees them, independent of
// whichever transport (web view scheme handler, loopback HTTP) carries them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace gavelry::serve {

struct Header {
  std::string name;
  std::string value;
  bool operator==(const Header&) const = default;
};

// Whether two texts are equal but for the case of ASCII letters, as header
// names and tokens compare.
bool equals_ignoring_case(std::string_view a, std::string_view b);

// The value of the first header with this name (ASCII case-insensitive).
const std::string* find_header(const std::vector<Header>& headers, std::string_view name);

struct Request {
  std::string url;  // absolute, e.g. "gavelry://localhost/lots?status=LIVE"
  std::string method = "GET";
  std::vector<Header> headers;
  std::vector<std::uint8_t> body;

  const std::string* header(std::string_view name) const { return find_header(headers, name); }
};

// A body made while it is sent, for an answer too large to hold in memory:
// its exact length known before the first byte (so Content-Length goes out),
// its bytes pulled in order on whichever thread sends them.
class BodyStream {
 public:
  virtual ~BodyStream() = default;
  virtual std::uint64_t size() const = 0;
  // The next bytes into `out` (at least one while any remain), 0 once all
  // size() bytes are read. A failure part-way is final: the transport cuts
  // the connection, so the client never holds a file that looks whole.
  virtual Result<std::size_t> read(std::span<std::uint8_t> out) = 0;
};

// Every byte of `stream`, for a transport that needs the body whole; a
// failure, or a stream that ends short of or past its size, is an error.
Result<std::vector<std::uint8_t>> drain(BodyStream& stream);

struct Response {
  int status = 200;
  std::vector<Header> headers;
  std::vector<std::uint8_t> body;
  // Bytes that outlive every response (the asset store inside the program),
  // sent instead of `body` and without a copy when set.
  std::span<const std::uint8_t> static_body = {};
  // Sent instead of both when set: a body made as it goes out.
  std::shared_ptr<BodyStream> stream = {};

  // Why the request failed, for the program's log only, never sent: the
  // database's own error code (when there is one) and the full message
  // behind a terse problem detail.
  std::string failure_code = {};
  std::string failure_message = {};

  // What goes out when there is no stream: the static bytes when set, else the body.
  std::span<const std::uint8_t> bytes() const { return static_body.data() != nullptr ? static_body : body; }

  const std::string* header(std::string_view name) const { return find_header(headers, name); }
};

}  // namespace gavelry::serve
