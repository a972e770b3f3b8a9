/*
 * Turns percent-escaped text and raw bytes into valid UTF-8 strings. percent_decode_lossy first
 * gathers all the bytes and only then calls utf8_lossy, because one character may be spread over
 * several escapes: "%C3%A9" has to become the two bytes C3 A9 before it can be read as one
 * character. utf8_lossy walks its input with utf8_sequence, whose sign says whether to copy that
 * many bytes or to replace them.
 */
#include <vector>

#include "serve/text_decoding.hpp"

namespace gavelry::serve {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the well-formed UTF-8 sequence at the start of bytes, or the
// length of its maximal ill-formed prefix as a negative number (at least 1).
int utf8_sequence(std::span<const std::uint8_t> b) {
  const std::uint8_t c = b[0];
  if (c < 0x80) return 1;
  int need;
  // These bounds apply to the second byte alone. After E0 and F0 the raised lower bound shuts out
  // overlong forms, so E0 80 gives -1.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    // Input that ends early counts the bytes that were there: E2 82 at the end gives -2, hence one
    // U+FFFD for both.
    if (static_cast<std::size_t>(i) >= b.size()) return -i;
    const std::uint8_t next = b[i];
    const std::uint8_t low = i == 1 ? lo : 0x80;
    const std::uint8_t high = i == 1 ? hi : 0xBF;
    if (next < low || next > high) return -i;
  }
  return need + 1;
}

}  // namespace

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const int n = utf8_sequence(bytes.subspan(i));
    if (n > 0) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), n);
      i += n;
    } else {
      out += kReplacement;
      i += -n;
    }
  }
  return out;
}

std::string percent_decode_lossy(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // i + 2 is the index of the second digit, so a cut-off "%4" at the end is copied literally.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(static_cast<std::uint8_t>(text[i]));
  }
  return utf8_lossy(bytes);
}

}  // namespace gavelry::serve
