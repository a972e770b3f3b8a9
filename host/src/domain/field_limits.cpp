/*
 * Normalizes and checks single field values against their limits, returning either the value to
 * keep or an InvalidArgument error with the message to show. The text check works on the
 * normalized copy, and the first rule broken decides the message.
 */
#include "domain/field_limits.hpp"

#include <algorithm>

#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

// The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be negative
// there and pass for controls.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// CR LF and a lone CR as LF: what a text area on any system sends.
std::string unix_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skipping the LF of a pair makes "a\r\nb\rc" into "a\nb\nc", not a doubled line end.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

}  // namespace

Result<std::string> checked_text(const TextLimit& limit, std::string_view text) {
  // Text that is not required keeps its surrounding blanks.
  std::string kept = limit.multi_line ? unix_line_ends(text) : std::string(limit.required ? trim(text) : text);
  const auto length = utf8_length(kept);
  if (!length) return fail(ErrorKind::InvalidArgument, std::string(kUtf8Message));
  if (limit.required && kept.empty()) return fail(ErrorKind::InvalidArgument, std::string(kBlankMessage));
  const bool refused_control = std::any_of(kept.begin(), kept.end(), [&](char c) {
    return is_control(c) && !(limit.multi_line && (c == '\t' || c == '\n'));
  });
  if (refused_control) return fail(ErrorKind::InvalidArgument, std::string(kControlMessage));
  // Length is measured after normalizing, so a CR LF counts as one character.
  if (*length > limit.max_length) return fail(ErrorKind::InvalidArgument, std::string(limit.message));
  return kept;
}

Result<std::int64_t> checked_number(const NumberLimit& limit, std::int64_t value) {
  // Both bounds are allowed values: a bid amount of 1 cent passes and 0 is refused.
  if (value < limit.min || value > limit.max) return fail(ErrorKind::InvalidArgument, std::string(limit.message));
  return value;
}

Result<TimeMs> checked_time(TimeMs value) {
  if (value < kMinTime || value > kMaxTime) return fail(ErrorKind::InvalidArgument, std::string(kTimeMessage));
  return value;
}

}  // namespace gavelry::domain
