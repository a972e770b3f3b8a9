// How the process ends: a normal close or quit with status 0 and no output,
// and each fatal start-up failure with status 101 and its message.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/run.hpp"
#include "child_process.hpp"
#include "probe_client.hpp"
#include "x11.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// Serves both ways: to find the shipped program's window, and to show that a failed start-up left
// none.
constexpr const char* kTitle = "Gavelry | Vantory";

struct CloseCase {
  const char* name;
  const char* keys;  // real keys once the window is up
};

class ClosingTheShippedProgram : public testing::TestWithParam<CloseCase> {};

// Runs the shipped program itself, without the probe, so the window is found by its title and
// closed by real keys only.
TEST_P(ClosingTheShippedProgram, EndsWithStatusZeroAndNoOutput) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ChildProcess app(gavelry_program(), {});
  const auto xid = wait_for_window(kTitle, 60);
  ASSERT_TRUE(xid) << app.error_output();
  std::this_thread::sleep_for(1s);  // let the page load: closing must not depend on it
  activate(*xid);
  press_keys(GetParam().keys);
  // The result is empty while the process still runs, so it is asserted before the status is read
  // from it.
  const auto status = app.wait(30s);
  ASSERT_TRUE(status) << "still running after " << GetParam().keys;
  EXPECT_EQ(*status, 0);
  // Both streams must be exactly empty, so even a library's warning on the way up or down fails
  // the case.
  EXPECT_EQ(app.error_output(), "");
  EXPECT_EQ(app.rest_of_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingTheShippedProgram,
                         testing::Values(CloseCase{"CtrlQ", "ctrl+q"}, CloseCase{"CtrlW", "ctrl+w"},
                                         CloseCase{"WindowManagerClose", "alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

class QuittingFromTheMenu : public testing::TestWithParam<const char*> {};

// Sends the menu's action through the probe and then waits for the process to end by itself.
TEST_P(QuittingFromTheMenu, EndsWithStatusZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ProbeClient app;
  // Written as a bare line, with no reply read, because the action ends the process that would
  // answer.
  app.process().write_line(std::string("action ") + GetParam());
  const auto status = app.process().wait(30s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
}

// Test names cannot hold a dot, so the prefix is cut: "app.quit" gives "quit" and "win.close"
// gives "close". This relies on each prefix being four characters long, dot included.
INSTANTIATE_TEST_SUITE_P(Actions, QuittingFromTheMenu, testing::Values("app.quit", "win.close"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

// One way for start-up to fail, with the whole text expected on standard error, final newline
// included.
struct FatalCase {
  const char* name;
  const char* probe_mode;  // nullptr: the shipped program without a display
  std::string expected_error;
};

class FatalStartUp : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalStartUp, EndsWith101AndItsMessageAndShowsNoWindow) {
  const FatalCase& c = GetParam();
  ChildOptions options;
  // Both variables are cleared because GTK can reach a display through either X11 or Wayland.
  if (c.probe_mode == nullptr) {
    options.environment["DISPLAY"] = std::nullopt;
    options.environment["WAYLAND_DISPLAY"] = std::nullopt;
  }
  // A probe mode is passed as the probe's single argument; the shipped program gets no arguments.
  ChildProcess app(c.probe_mode ? probe_program() : gavelry_program(),
                   c.probe_mode ? std::vector<std::string>{c.probe_mode} : std::vector<std::string>{}, options);
  const auto status = app.wait(60s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 101);
  // Compared whole, so a second message or a missing newline fails the case as much as a wrong
  // text does.
  EXPECT_EQ(app.error_output(), c.expected_error);
  EXPECT_EQ(app.rest_of_output(), "");
  // The window can only be looked for when the test itself has a display. The process has already
  // ended by now, so no window can still appear and there is nothing to wait for.
  if (std::getenv("DISPLAY") != nullptr) {
    EXPECT_FALSE(wait_for_window(kTitle, 0));
  }
}

// ContextConstructionFails expects two lines: the cause first, then kContextFailedLine.
INSTANTIATE_TEST_SUITE_P(
    Failures, FatalStartUp,
    testing::Values(
        FatalCase{"NoDisplay", nullptr, "Failed to setup app: cannot open display\n"},
        FatalCase{"ContextConstructionFails", "fail-context",
                  std::string("building the application context failed: the embedded package version is not a "
                              "semantic version\n") +
                      app::kContextFailedLine + "\n"},
        FatalCase{"ContextThreadCannotStart", "no-thread",
                  "unable to create thread with 8MiB stack: Resource temporarily unavailable\n"},
        FatalCase{"ShellCannotBuild", "fail-build",
                  "error while running the application: \"not an identifier\" is not a valid application "
                  "identifier\n"},
        FatalCase{"SetupStepFails", "fail-setup", "Failed to setup app: the setup step refused to start\n"},
        FatalCase{"WindowCannotBeCreated", "fail-window", "Failed to setup app: window \"main\" has no usable size\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gavelry::window_test

namespace gavelry::window_test {
namespace {

// The store opens beside the window's start-up; one that cannot be opened
// still ends the program before its window shows.
TEST(FatalStartUp, AStoreThatCannotBeOpenedEndsWith101BeforeTheWindowShows) {
  // A writable array, since mkdtemp replaces the X's in place with the name it made.
  char folder[] = "/tmp/gavelry-bad-store-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string notes = std::string(folder) + "/notes.db";
  std::FILE* file = std::fopen(notes.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // Plain text without SQLite's file header, so the path exists and can be read but is no
  // database.
  std::fputs("shopping list: tape, boxes, bubble wrap\n", file);
  std::fclose(file);

  ChildProcess app(gavelry_program(), {"--data", notes});
  const auto status = app.wait(60s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 101);
  const std::string fatal_line = std::string(app::kStoreFailedPrefix) + "the file '" + notes +
                                 "' is not an SQLite database, so it cannot be a Gavelry store";
  // The leading newline means the message must start a line of its own with some output before it.
  // Unlike the cases above, the rest of the error output is left unchecked.
  EXPECT_NE(app.error_output().find("\n" + fatal_line), std::string::npos) << app.error_output();
  EXPECT_FALSE(wait_for_window(kTitle, 0));
  std::ifstream kept(notes);
  // The user's file must come through the refusal unchanged, neither overwritten nor turned into a
  // new store.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "shopping list: tape, boxes, bubble wrap\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gavelry::window_test
