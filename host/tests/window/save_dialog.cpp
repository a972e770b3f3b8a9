/*
 * Handles the save dialog from the test's side: asks the probe for its dialogs until a file
 * chooser belonging to the main window appears, types the path through the page driver, then
 * watches the disk for the result. The steps belong in that order, since typing needs the dialog
 * to be open.
 */
#include "save_dialog.hpp"

#include <chrono>
#include <optional>
#include <thread>

#include "child_process.hpp"

namespace gavelry::window_test {

using namespace std::chrono_literals;

bool save_dialog_shows(ProbeClient& app) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    const Json dialogs = app.command("dialogs")["dialogs"];
    for (unsigned i = 0; i < dialogs.size(); ++i) {
      if (dialogs[i]["type"].str() == "GtkFileChooserDialog" && dialogs[i]["transient_for_main"].boolean()) return true;
    }
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

void save_as(PageDriver& driver, const std::filesystem::path& target) {
  std::this_thread::sleep_for(500ms);  // the name field takes the focus as the dialog maps
  // Selecting everything first makes the typed path replace a suggested name.
  driver.press("ctrl+a");
  driver.type(target.string());
  driver.press("Return");
}

std::optional<std::string> wait_for_saved_file(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // No real size equals this, so a file needs two equal, non-zero readings in a row: 0, 4096, 4096
  // returns on the third.
  std::uintmax_t last_size = static_cast<std::uintmax_t>(-1);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > 0 && size == last_size) {
      return read_file(path);
    }
    if (!error) last_size = size;
    std::this_thread::sleep_for(200ms);
  }
  return std::nullopt;
}

}  // namespace gavelry::window_test
