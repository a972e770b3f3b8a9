/*
 * Builds the policy header for one served document and rewrites that document in place. The policy
 * text is parsed into an ordered map, script placeholders and then style placeholders are swapped
 * for fresh nonces, the matching directive gains those nonces and the hashes of its kind, and the
 * map is written back as text. Document and header belong together, since the header admits just
 * the nonces written into that document.
 */
#include "serve/content_security_policy.hpp"

#include <algorithm>

namespace gavelry::serve {
namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

// Empty pieces are kept, so "a;;b" gives three parts, and even empty text gives one; parse relies
// on that when it takes words.front().
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Replaces every placeholder by its own fresh nonce; returns the nonces made.
Result<std::vector<std::uint64_t>> fill_nonces(std::string& document, std::string_view placeholder,
                                               const NonceSource& nonce) {
  std::vector<std::uint64_t> made;
  std::size_t at = 0;
  while ((at = document.find(placeholder, at)) != std::string::npos) {
    const Result<std::uint64_t> fresh = nonce();
    // A failure here leaves the earlier placeholders already replaced in the document.
    if (!fresh) return fail(fresh.error());
    made.push_back(*fresh);
    const std::string text = std::to_string(made.back());
    document.replace(at, placeholder.size(), text);
    // The search resumes right after the digits. They are shorter than the placeholder, so
    // skipping the placeholder's length instead could jump over text not yet searched.
    at += text.size();
  }
  return made;
}

void extend_directive(DirectiveMap& map, std::string_view name, const std::vector<std::uint64_t>& nonces,
                      const std::vector<assets::CspHashSource>& hashes, assets::CspSourceKind kind) {
  const bool has_hash = std::any_of(hashes.begin(), hashes.end(),
                                    [kind](const assets::CspHashSource& h) { return h.kind == kind; });
  // Returning before sources() matters: that call would create an empty directive, and a
  // script-src or style-src that exists no longer falls back to default-src.
  if (nonces.empty() && !has_hash) return;
  std::vector<std::string>& sources = map.sources(name);
  // A directive created just now would otherwise block the app's own files that default-src had
  // allowed; one that already lists 'self' doesn't get it twice.
  if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) sources.emplace_back("'self'");
  for (std::uint64_t n : nonces) sources.push_back("'nonce-" + std::to_string(n) + "'");
  for (const assets::CspHashSource& h : hashes) {
    if (h.kind == kind) sources.emplace_back(h.source);
  }
}

}  // namespace

DirectiveMap DirectiveMap::parse(std::string_view policy) {
  DirectiveMap map;
  for (const std::string& piece : split(policy, ';')) {
    const std::string_view directive = trim(piece);
    if (directive.empty()) continue;
    std::vector<std::string> words = split(directive, ' ');
    std::string name = std::move(words.front());
    words.erase(words.begin());
    map.sources(name) = std::move(words);
  }
  return map;
}

// The reference points into directives_, so a later call that adds a new name can invalidate it;
// use it before asking for another directive.
std::vector<std::string>& DirectiveMap::sources(std::string_view name) {
  const auto it = std::find_if(directives_.begin(), directives_.end(),
                               [name](const auto& d) { return d.first == name; });
  if (it != directives_.end()) return it->second;
  return directives_.emplace_back(std::string(name), std::vector<std::string>{}).second;
}

std::string DirectiveMap::to_header() const {
  std::string header;
  for (const auto& [name, sources] : directives_) {
    if (!header.empty()) header += "; ";
    header += name;
    header += ' ';
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (i) header += ' ';
      header += sources[i];
    }
  }
  return header;
}

Result<std::string> apply_document_policy(std::string& document, std::string_view policy,
                                          const std::vector<assets::CspHashSource>& hashes, const NonceSource& nonce,
                                          PolicyOptions options) {
  DirectiveMap map = DirectiveMap::parse(policy);
  // With the keep option set, the directive stays as configured and the document's placeholders
  // are left unreplaced.
  if (!options.keep_script_src) {
    const auto nonces = fill_nonces(document, kScriptNoncePlaceholder, nonce);
    if (!nonces) return fail(nonces.error());
    extend_directive(map, "script-src", *nonces, hashes, assets::CspSourceKind::Script);
  }
  if (!options.keep_style_src) {
    const auto nonces = fill_nonces(document, kStyleNoncePlaceholder, nonce);
    if (!nonces) return fail(nonces.error());
    extend_directive(map, "style-src", *nonces, hashes, assets::CspSourceKind::Style);
  }
  return map.to_header();
}

}  // namespace gavelry::serve
