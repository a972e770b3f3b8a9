#pragma once
// Text measures the rules need: surrounding blanks and lengths in characters
// (Unicode code points) of UTF-8 text, which is what a user counts and what
// the wire limits mean.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gavelry::domain {

// `text` without leading and trailing ASCII whitespace (space, \t, \n, \v, \f, \r).
std::string_view trim(std::string_view text);

// The number of code points in `text`, or nothing when it is not well-formed
// UTF-8 (stray continuation bytes, truncated sequences, overlong forms,
// surrogates, values above U+10FFFF).
std::optional<std::size_t> utf8_length(std::string_view text);

// `text` with A-Z as a-z and every other byte as it is: the case folding of
// the lot search, which a store can repeat in its own SQL.
std::string ascii_lower(std::string_view text);

}  // namespace gavelry::domain
