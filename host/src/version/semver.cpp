/*
 * Reads and prints semantic versions. Parsing peels the text from its right end: the build part is
 * cut off at the first "+", then the pre-release part at the first "-", and what is left must be
 * three numbers split by two dots. The order matters, because a build part may itself hold a "-":
 * in "1.2.3+a-b" the build is "a-b" and there is no pre-release. Printing joins the parts in the
 * opposite order.
 */
#include "version/semver.hpp"

#include <charconv>

namespace gavelry::version {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A numeric part: digits, no leading zero unless it is "0", within 64 bits.
Result<std::uint64_t> numeric(std::string_view text) {
  std::uint64_t value = 0;
  const bool digits = is_digits(text) && !(text.size() > 1 && text[0] == '0');
  // A value past 64 bits, such as 18446744073709551616, comes back as an error here, so it is
  // refused and not wrapped round.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!digits || error != std::errc{} || end != text.data() + text.size()) {
    return fail(ErrorKind::InvalidArgument, "\"" + std::string(text) + "\" is not a numeric version part");
  }
  return value;
}

// Dot-separated identifiers of [0-9A-Za-z-]; numeric ones without leading
// zeros when leading_zeros is false (pre-release), anything goes for build.
bool valid_identifiers(std::string_view text, bool allow_leading_zeros) {
  std::size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    const std::string_view id = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // An empty identifier covers an empty part ("1.0.0-"), a dot at either end and two dots in a
    // row.
    if (id.empty() || id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") !=
                          std::string_view::npos) {
      return false;
    }
    if (!allow_leading_zeros && is_digits(id) && id.size() > 1 && id[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Result<SemVer> SemVer::parse(std::string_view text) {
  // Keeps its own view of the whole input, since text is shortened below and the message must
  // quote all of it.
  const auto invalid = [whole = text] {
    return fail(ErrorKind::InvalidArgument, "\"" + std::string(whole) + "\" is not a semantic version");
  };
  SemVer version;
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    version.build = text.substr(plus + 1);
    if (!valid_identifiers(version.build, true)) return invalid();
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = text.substr(dash + 1);
    if (!valid_identifiers(version.pre_release, false)) return invalid();
    text = text.substr(0, dash);
  }
  const auto first = text.find('.');
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return invalid();
  const auto major = numeric(text.substr(0, first));
  const auto minor = numeric(text.substr(first + 1, second - first - 1));
  const auto patch = numeric(text.substr(second + 1));
  if (!major || !minor || !patch) return invalid();
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string SemVer::to_string() const {
  std::string text = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
  if (!pre_release.empty()) text += '-' + pre_release;
  if (!build.empty()) text += '+' + build;
  return text;
}

}  // namespace gavelry::version
