// A download the page asks for (the Export buttons) opens a save dialog over
// the window; the file goes where the user types, and Cancel saves nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"
#include "save_dialog.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// The page downloads one of its own files as the Export buttons do: fetched,
// then offered as a blob under a download name.
void ask_for_download(PageDriver& driver) {
  driver.js("const blob = await (await fetch('/logo-g.jpg')).blob(); const a = document.createElement('a');"
            "a.href = URL.createObjectURL(blob); a.download = 'gavelry-logo.jpg';"
            "document.body.append(a); a.click(); a.remove(); return true;");
}

TEST(Downloads, GoWhereTheUserChoosesInTheSaveDialog) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("downloads");
  const std::filesystem::path target = folder / "chosen-name.jpg";
  ProbeClient app;
  PageDriver driver(app);
  const std::string expected = driver.js("const r = await fetch('/logo-g.jpg'); return String((await r.arrayBuffer()).byteLength);").str();

  ask_for_download(driver);
  ASSERT_TRUE(save_dialog_shows(app)) << "no save dialog over the window";
  save_as(driver, target);

  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline &&
         !(std::filesystem::exists(target) && std::to_string(std::filesystem::file_size(target)) == expected)) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(std::filesystem::exists(target)) << "nothing was saved at " << target;
  EXPECT_EQ(std::to_string(std::filesystem::file_size(target)), expected);
  EXPECT_EQ(read_file(target).substr(0, 3), std::string("\xFF\xD8\xFF")) << "not the logo's JPEG bytes";
}

TEST(Downloads, CancellingTheDialogSavesNothing) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("downloads-cancel");
  ProbeClient app;
  PageDriver driver(app);
  ask_for_download(driver);
  ASSERT_TRUE(save_dialog_shows(app));
  std::this_thread::sleep_for(500ms);
  driver.press("Escape");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    closed = app.command("dialogs")["dialogs"].size() == 0;
    if (!closed) std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(closed) << "the save dialog stayed open";
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace gavelry::window_test
