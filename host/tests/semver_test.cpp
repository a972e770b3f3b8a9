/*
 * Checks SemVer::parse from both sides: accepted texts must print back unchanged through
 * to_string, and malformed ones must give an empty optional instead of a partly filled version.
 */
#include <gtest/gtest.h>

#include "version/semver.hpp"

namespace gavelry::version {
namespace {

TEST(SemVer, ParsesValidVersionsAndPrintsThemBack) {
  // The last text has the largest unsigned 64-bit number, 2^64 - 1, as its major version; the
  // rejected list holds the number one above it.
  for (const char* text : {"1.0.0", "0.0.0", "10.20.30", "1.0.0-alpha.1", "1.0.0-0.3.7", "1.0.0+build.007",
                           "1.0.0-rc.1+sha.5114f85", "18446744073709551615.0.0"}) {
    const auto version = SemVer::parse(text);
    ASSERT_TRUE(version.has_value()) << text;
    EXPECT_EQ(version->to_string(), text);
  }
  EXPECT_EQ(SemVer::parse("1.0.0"), (SemVer{1, 0, 0, "", ""}));
  EXPECT_EQ(SemVer::parse("2.3.4-beta+x")->pre_release, "beta");
}

TEST(SemVer, RejectsInvalidTexts) {
  for (const char* text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.00.0", "v1.0.0", " 1.0.0", "1.0.0 ",
                           "1.0.0-", "1.0.0+", "1.0.0-01", "1.0.0-a..b", "1.0.0-a_b", "1..0", "-1.0.0",
                           "18446744073709551616.0.0", "1.0.x"}) {
    EXPECT_FALSE(SemVer::parse(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace gavelry::version
