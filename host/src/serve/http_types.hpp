#pragma once
// Request and response as the app-origin handler sees them, independent of
// whichever transport (web view scheme handler, loopback HTTP) carries them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

struct Response {
  int status = 200;
  std::vector<Header> headers;
  std::vector<std::uint8_t> body;
  // Bytes that outlive every response (the asset store inside the program),
  // sent instead of `body` and without a copy when set.
  std::span<const std::uint8_t> static_body = {};

  // Why the request failed, for the program's log only, never sent: the
  // database's own error code (when there is one) and the full message
  // behind a terse problem detail.
  std::string failure_code = {};
  std::string failure_message = {};

  // What goes out: the static bytes when set, else the body.
  std::span<const std::uint8_t> bytes() const { return static_body.data() != nullptr ? static_body : body; }

  const std::string* header(std::string_view name) const { return find_header(headers, name); }
};

}  // namespace gavelry::serve
