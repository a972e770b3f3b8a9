/*
 * Checks which commands a window may call, using the set that make_permission_authority() builds.
 * The first tests look at the set as data: grants counted by module, then the module definitions
 * behind them. Two table-driven suites then ask questions of it, one through allows() and one
 * through the wildcard matcher for window labels. The last test reads the same set out of the
 * application context. Its totals, 88 grants and 10 definitions, repeat those of the first two
 * tests, so a changed default has to be updated in each place.
 */
#include "permissions/authority.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "config/app_context.hpp"
#include "permissions/permission_set.hpp"

namespace gavelry::permissions {
namespace {

// A test name from free text: letters and digits kept, the rest as "_".
std::string test_name(std::size_t index, const std::string& text) {
  // The index keeps names unique, as the test framework requires, even where two texts differ only
  // in characters that become underscores. Case 0 gives "0_main_application_version".
  std::string name = std::to_string(index) + "_";
  // The cast matters because isalnum is undefined for a negative char.
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// "window:inner_size" gives "window". Without a colon, find returns npos and the whole string
// comes back, so a malformed grant would show up as a module of its own.
std::string module_of(const std::string& command) { return command.substr(0, command.find(':')); }

TEST(Permissions, GrantsTheDefaultsOfTheNineRegisteredModulesToMainOnly) {
  const PermissionAuthority authority = make_permission_authority();
  // The counts add up to the 88 grants checked below. When a module's default permission gains or
  // loses a command, both numbers change.
  const std::map<std::string, int> expected = {{"application", 7}, {"events", 4}, {"images", 5},
                                               {"menus", 22},      {"paths", 8},  {"resources", 1},
                                               {"tray", 11},       {"webview", 4}, {"window", 26}};
  std::map<std::string, int> counted;
  for (const Grant& grant : authority.resolved.grants()) {
    ++counted[module_of(grant.command)];
    EXPECT_EQ(grant.window_pattern, "main") << grant.command;
  }
  // Comparing whole maps also catches a module that should have no grants at all, which the nine
  // counts alone would not.
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(authority.resolved.grants().size(), 88u);

  std::vector<std::string> commands;
  for (const Grant& grant : authority.resolved.grants()) commands.push_back(grant.command);
  // adjacent_find sees only neighbours, so the list must be sorted first. A duplicate that takes
  // the place of a missing command would leave the counts unchanged.
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(std::adjacent_find(commands.begin(), commands.end()), commands.end()) << "a command is granted twice";
}

TEST(Permissions, DefinitionsTravelWithTheSetIncludingTheUnregisteredLoggingModule) {
  const PermissionAuthority authority = make_permission_authority();
  // Ten are the nine registered modules plus logging.
  ASSERT_EQ(authority.definitions.size(), 10u);
  for (const ModuleDefinition& module : authority.definitions) {
    for (std::string_view allowed : module.default_allowed) {
      // A misspelt name in a default list would otherwise become a grant for a command that no
      // module defines.
      EXPECT_NE(std::find(module.commands.begin(), module.commands.end(), allowed), module.commands.end())
          << module.name << " allows " << allowed << " which it does not define";
    }
  }
  const auto logging = std::find_if(authority.definitions.begin(), authority.definitions.end(),
                                    [](const ModuleDefinition& module) { return module.name == "logging"; });
  // A fatal check, because the next line dereferences the iterator.
  ASSERT_NE(logging, authority.definitions.end());
  EXPECT_FALSE(logging->registered);
}

// One question to allows() and its expected answer.
struct CheckCase {
  const char* window;
  const char* command;
  bool allowed;
};

class PermissionCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(PermissionCheck, AnswersForTheMainWindowOnly) {
  const PermissionAuthority authority = make_permission_authority();
  const CheckCase& c = GetParam();
  EXPECT_EQ(authority.resolved.allows(c.window, c.command), c.allowed) << c.window << " / " << c.command;
}

// The allowed cases include at least one command from each of the nine registered modules. The
// refused ones show that both names are compared whole and with case: a trailing space, "Main" and
// "main2" all fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionCheck,
    testing::Values(CheckCase{"main", "application:version", true}, CheckCase{"main", "events:emit_to", true},
                    CheckCase{"main", "images:rgba", true}, CheckCase{"main", "menus:set_as_macos_help_menu", true},
                    CheckCase{"main", "paths:is_absolute", true}, CheckCase{"main", "resources:close", true},
                    CheckCase{"main", "tray:set_visible", true}, CheckCase{"main", "webview:toggle_devtools", true},
                    CheckCase{"main", "window:inner_size", true}, CheckCase{"main", "window:toggle_maximize", true},
                    // defined by a module but not in its default permission
                    CheckCase{"main", "window:set_title", false}, CheckCase{"main", "window:close", false},
                    CheckCase{"main", "webview:create", false}, CheckCase{"main", "application:hide", false},
                    // the logging module is defined but not registered
                    CheckCase{"main", "logging:log", false},
                    // unknown or malformed commands
                    CheckCase{"main", "window:", false}, CheckCase{"main", "inner_size", false},
                    CheckCase{"main", "shell:execute", false}, CheckCase{"main", "window:inner_size ", false},
                    CheckCase{"main", "", false},
                    // any other window
                    CheckCase{"settings", "window:inner_size", false}, CheckCase{"Main", "window:inner_size", false},
                    CheckCase{"main2", "window:inner_size", false}, CheckCase{"", "window:inner_size", false}),
    [](const auto& info) { return test_name(info.index, std::string(info.param.window) + "_" + info.param.command); });

// A label pattern, a window label and whether the first covers the second.
struct PatternCase {
  const char* pattern;
  const char* label;
  bool matches;
};

class WindowPattern : public testing::TestWithParam<PatternCase> {};

// A star stands for any run of characters, including none, and all other characters must match
// over the whole label. "doc-*" therefore refuses "doc", which lacks the dash, and "a*b*c" refuses
// "aXcYb", where no c follows the b.
TEST_P(WindowPattern, MatchesLabels) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(window_label_matches(c.pattern, c.label), c.matches) << c.pattern << " ~ " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPattern,
                         testing::Values(PatternCase{"main", "main", true}, PatternCase{"main", "mai", false},
                                         PatternCase{"main", "mainx", false}, PatternCase{"main", "", false},
                                         PatternCase{"*", "", true}, PatternCase{"*", "anything", true},
                                         PatternCase{"doc-*", "doc-1", true}, PatternCase{"doc-*", "doc", false},
                                         PatternCase{"*-view-*", "a-view-b", true},
                                         PatternCase{"*-view-*", "a-view", false},
                                         PatternCase{"a*b*c", "aXbYbZc", true}, PatternCase{"a*b*c", "aXcYb", false}),
                         [](const auto& info) {
                           return test_name(info.index, std::string(info.param.pattern) + "_" + info.param.label);
                         });

// Guards the wiring: the context must hold the full set and give the same answers. Reading the
// window title is granted by default, changing it is not.
TEST(Permissions, TheApplicationContextCarriesTheResolvedSet) {
  const config::AppContext context = config::make_app_context().value();
  EXPECT_EQ(context.permissions.resolved.grants().size(), 88u);
  EXPECT_TRUE(context.permissions.resolved.allows("main", "window:title"));
  EXPECT_FALSE(context.permissions.resolved.allows("main", "window:set_title"));
  EXPECT_EQ(context.permissions.definitions.size(), 10u);
}

}  // namespace
}  // namespace gavelry::permissions
