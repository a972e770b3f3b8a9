#pragma once
// Semantic versions (MAJOR.MINOR.PATCH with optional pre-release and build parts).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::version {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the leading "-"
  std::string build;        // without the leading "+"

  // The version, or InvalidArgument unless the whole text is a valid
  // semantic version 2.0.0.
  static Result<SemVer> parse(std::string_view text);
  std::string to_string() const;

  bool operator==(const SemVer&) const = default;
};

}  // namespace gavelry::version
