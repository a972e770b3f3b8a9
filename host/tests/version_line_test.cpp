// --version on both command lines, and the line it prints.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/desktop_args.hpp"
#include "app/server_args.hpp"
#include "app/version_line.hpp"

namespace gavelry::app {
namespace {

// Every variable counts as unset. The cases here name their store by path or not at all, so none
// needs a home folder.
const char* no_environment(const char*) { return nullptr; }

TEST(VersionLine, IsTheProgramAndTheProjectVersion) {
  // The version the library was built with is the one CMake gave the tests.
  EXPECT_EQ(project_version(), GAVELRY_EXPECTED_VERSION);
  // The whole text has to match, so 1.2.3 passes while 1.2 or 1.2.3-beta does not.
  EXPECT_TRUE(std::regex_match(std::string(project_version()), std::regex(R"(\d+\.\d+\.\d+)")));
  // The expected text is joined from neighbouring literals, so GAVELRY_EXPECTED_VERSION has to be
  // defined as a string literal.
  EXPECT_EQ(version_line("gavelry"), "gavelry " GAVELRY_EXPECTED_VERSION);
  EXPECT_EQ(version_line("gavelry-server"), "gavelry-server " GAVELRY_EXPECTED_VERSION);
}

// --version is an ordinary flag that doesn't end parsing: options before and after it are still
// read and checked. --help is accepted too and leaves version false.
TEST(VersionLine, ServerArgsTakeVersionBesideTheOtherOptions) {
  const struct {
    std::vector<std::string_view> args;
    bool version;
  } cases[] = {
      {{"--version"}, true},
      {{"--port", "0", "--version"}, true},
      {{"--version", "--data", "g.db", "--migrate-only"}, true},
      {{"--port", "0"}, false},
      {{"--help"}, false},
  };
  for (const auto& c : cases) {
    const Result<ServerArgs> parsed = parse_server_args(std::span<const std::string_view>(c.args));
    ASSERT_TRUE(parsed.has_value()) << c.args.front();
    EXPECT_EQ(parsed->version, c.version) << c.args.front();
  }
  // Misspelt or with a value, it is an unknown argument; other faults stay faults.
  for (auto args : {std::vector<std::string_view>{"--versions"}, {"--version=1"}, {"-v"},
                    {"--version", "--migrate-only"}}) {
    EXPECT_FALSE(parse_server_args(std::span<const std::string_view>(args)).has_value()) << args.front();
  }
}

TEST(VersionLine, DesktopArgsTakeVersionBesideTheOtherOptions) {
  const struct {
    std::vector<std::string_view> args;
    bool version;
  } cases[] = {
      {{"--version"}, true},
      {{"--data", "a.db", "--version"}, true},
      {{"--data", "a.db"}, false},
      {{"-h"}, false},
  };
  for (const auto& c : cases) {
    const Result<DesktopArgs> parsed = parse_desktop_args(c.args, no_environment);
    ASSERT_TRUE(parsed.has_value()) << c.args.front();
    EXPECT_EQ(parsed->version, c.version) << c.args.front();
  }
  // The last case shows that --data still needs its value when --version comes first.
  for (auto args : {std::vector<std::string_view>{"--versions"}, {"--version=1"}, {"-V"}, {"--version", "--data"}}) {
    EXPECT_FALSE(parse_desktop_args(args, no_environment).has_value()) << args.front();
  }
}

}  // namespace
}  // namespace gavelry::app
