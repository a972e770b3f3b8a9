/*
 * Compares and finds headers without regard to case, and reads a streamed body into one buffer
 * while holding the stream to its stated length.
 */
#include "serve/http_types.hpp"

#include <algorithm>
#include <cctype>

namespace gavelry::serve {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The pointer leads into the given vector and lasts only until that changes; null means no such
// header.
const std::string* find_header(const std::vector<Header>& headers, std::string_view name) {
  const auto same = [name](const Header& h) { return equals_ignoring_case(h.name, name); };
  const auto it = std::find_if(headers.begin(), headers.end(), same);
  return it == headers.end() ? nullptr : &it->value;
}

Result<std::vector<std::uint8_t>> drain(BodyStream& stream) {
  const std::uint64_t size = stream.size();
  if (size > std::vector<std::uint8_t>().max_size()) return fail(ErrorKind::System, "the body is too large to hold");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t at = 0;
  while (true) {
    // One byte of room past the end, so that a stream longer than it said is caught.
    std::uint8_t past = 0;
    // Once the buffer is full, read gets the spare byte, because an empty span leaves no room for
    // extra data to show. A stated size of 0 starts there at once, and the loop still ends on a
    // read of 0.
    const std::span<std::uint8_t> out = at < bytes.size() ? std::span(bytes).subspan(at) : std::span(&past, 1);
    Result<std::size_t> n = stream.read(out);
    if (!n) return fail(std::move(n.error()));
    if (*n == 0) break;
    if (at == bytes.size()) return fail(ErrorKind::Internal, "the body ran past its stated length");
    at += *n;
  }
  if (at != bytes.size()) return fail(ErrorKind::Internal, "the body ended short of its stated length");
  return bytes;
}

}  // namespace gavelry::serve
