#pragma once
// Byte-to-text decoding that never fails: what cannot be decoded becomes U+FFFD.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gavelry::serve {

// UTF-8 with every invalid sequence (each maximal ill-formed subpart) replaced
// by U+FFFD, as browsers decode.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);

// Decodes "%XX" escapes, then reads the bytes as lossy UTF-8. A "%" not
// followed by two hex digits stays as it is.
std::string percent_decode_lossy(std::string_view text);

}  // namespace gavelry::serve
