#pragma once
// Content-security policy of served documents: the configured policy text
// extended with the nonce and hash sources of the document being served.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/asset_store.hpp"
#include "core/result.hpp"

namespace gavelry::serve {

// Where fresh nonces come from (the system's random source outside tests).
using NonceSource = std::function<Result<std::uint64_t>()>;

// Placeholders a document may carry where a fresh nonce belongs.
inline constexpr std::string_view kScriptNoncePlaceholder = "__GAVELRY_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__GAVELRY_STYLE_NONCE__";

// Directives in the order they first appear; a later directive of the same
// name replaces the sources of the earlier one.
class DirectiveMap {
 public:
  static DirectiveMap parse(std::string_view policy);

  std::vector<std::string>& sources(std::string_view name);  // created empty if absent
  const std::vector<std::pair<std::string, std::vector<std::string>>>& directives() const {
    return directives_;
  }
  // "name source source; name source ..."
  std::string to_header() const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> directives_;
};

struct PolicyOptions {
  bool keep_script_src = false;
  bool keep_style_src = false;
};

// Replaces each nonce placeholder in document by a fresh nonce and returns the
// header text: the policy with "'self'", the nonces and the hash sources added
// to "script-src" and "style-src". Fails with the nonce source's error.
Result<std::string> apply_document_policy(std::string& document, std::string_view policy,
                                          const std::vector<assets::CspHashSource>& hashes, const NonceSource& nonce,
                                          PolicyOptions options);

}  // namespace gavelry::serve
