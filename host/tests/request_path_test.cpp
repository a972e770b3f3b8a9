#include <gtest/gtest.h>

#include "serve/request_path.hpp"
#include "serve/text_decoding.hpp"

namespace gavelry::serve {
namespace {

TEST(RequestPath, OriginIsStrippedAndQueryOrFragmentCut) {
  const struct {
    std::string url, path;
  } cases[] = {
      {"gavelry://localhost", ""},
      {"gavelry://localhost/", "/"},
      {"gavelry://localhost/lots?status=LIVE", "/lots"},
      {"gavelry://localhost/a#b?c", "/a"},
      {"gavelry://localhost?x=/y", ""},
      {"http://localhost/lots", ""},  // another origin: the fallback path
      {"gavelry://localhos", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(path_after_origin(c.url, "gavelry://localhost"), c.path) << c.url;
}

TEST(RequestPath, NormalizationDropsOneSlashEachSideAndDecodes) {
  const struct {
    std::string raw, normalized;
  } cases[] = {
      {"", "index.html"},
      {"/", "index.html"},
      {"/lots", "lots"},
      {"/lots/", "lots"},
      {"//", ""},  // one slash each side: "/" is not empty, so it loses its slash
      {"///x//", "//x/"},
      {"/logo%2Dg.jpg", "logo-g.jpg"},
      {"/%2F", "/"},  // decoding happens after the trailing slash rule
      {"/caf%C3%A9", "caf\xC3\xA9"},
      {"/%C3", "\xEF\xBF\xBD"},
      {"/%E2%82", "\xEF\xBF\xBD"},  // one replacement for a truncated sequence
      {"/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogates are invalid
      {"/%zz%4", "%zz%4"},   // not escapes: kept as they are
      {"/100%", "100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_request_path(c.raw), c.normalized) << c.raw;
}

TEST(RequestPath, CandidatesInLookupOrder) {
  EXPECT_EQ(candidate_keys("api/stats"),
            (std::array<std::string, 4>{"/api/stats", "/api/stats.html", "/api/stats/index.html", "/index.html"}));
  EXPECT_EQ(candidate_keys("/x"), (std::array<std::string, 4>{"/x", "/x.html", "/x/index.html", "/index.html"}));
  EXPECT_EQ(candidate_keys("index.html")[0], "/index.html");
}

TEST(TextDecoding, LossyUtf8ReplacesEachMaximalInvalidPart) {
  auto lossy = [](std::string s) {
    return utf8_lossy({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  EXPECT_EQ(lossy("plain"), "plain");
  EXPECT_EQ(lossy("\xF0\x9F\x94\xA8"), "\xF0\x9F\x94\xA8");               // a four-byte character
  EXPECT_EQ(lossy("a\x80" "b"), "a\xEF\xBF\xBD" "b");                    // stray continuation
  EXPECT_EQ(lossy("\xF0\x9F\x94" "x"), "\xEF\xBF\xBDx");                  // truncated, then ASCII
  EXPECT_EQ(lossy("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");               // overlong
  EXPECT_EQ(lossy("\xF5\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");               // beyond U+10FFFF
}

}  // namespace
}  // namespace gavelry::serve
