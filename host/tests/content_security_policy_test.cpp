/*
 * Runs policy strings through the parser and the document step and compares the exact text that
 * comes out. The parser keeps directives in order under unique names, and the document step then
 * extends script-src in such a policy with 'self' and the hashes of inline sources.
 */
#include <gtest/gtest.h>

#include "serve/content_security_policy.hpp"

namespace gavelry::serve {
namespace {

// Splitting at ";" gives five pieces, two of them empty, and those are dropped. The second img-src
// takes over the slot of the first, so "a b" is gone rather than merged with "c".
TEST(DirectiveMap, ParsesTrimsAndLetsALaterDirectiveReplaceAnEarlierOne) {
  const DirectiveMap map = DirectiveMap::parse(" default-src 'self' ;img-src a b;; img-src c ;");
  ASSERT_EQ(map.directives().size(), 2u);
  EXPECT_EQ(map.directives()[0].first, "default-src");
  EXPECT_EQ(map.directives()[0].second, (std::vector<std::string>{"'self'"}));
  EXPECT_EQ(map.directives()[1].second, (std::vector<std::string>{"c"}));
  EXPECT_EQ(map.to_header(), "default-src 'self'; img-src c");
}

TEST(DirectiveMap, RoundTripsTheApplicationPolicy) {
  const std::string policy =
      "default-src 'self'; connect-src 'self' https://wms.example.com; img-src 'self' data: https:; "
      "style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline'";
  EXPECT_EQ(DirectiveMap::parse(policy).to_header(), policy);
}

TEST(DocumentPolicy, SelfIsAddedOnlyWhenMissing) {
  std::string document = "<p>";
  const std::vector<assets::CspHashSource> hashes{{assets::CspSourceKind::Script, "'sha256-A='"},
                                                  {assets::CspSourceKind::Script, "'sha256-B='"}};
  // The document holds no placeholder, so a call to this nonce source would mean needless work,
  // and its exception would fail the test.
  const auto never = []() -> std::uint64_t { throw std::logic_error("no placeholder, no nonce"); };
  EXPECT_EQ(apply_document_policy(document, "script-src 'self' x", hashes, never, {}).value(),
            "script-src 'self' x 'sha256-A=' 'sha256-B='");
  EXPECT_EQ(apply_document_policy(document, "script-src x", hashes, never, {}).value(),
            "script-src x 'self' 'sha256-A=' 'sha256-B='");
}

}  // namespace
}  // namespace gavelry::serve
