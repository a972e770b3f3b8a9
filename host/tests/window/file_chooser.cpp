/*
 * Drives the GTK file chooser by polling the probe's "dialogs" command for its state and sending
 * keys through the page driver. A caller first waits for file_chooser to find the dialog, then
 * hands a path to choose_in_file_chooser, which assumes one is open. Each wait has its own
 * deadline, and running out gives an empty result, false or a message, not a test failure.
 */
#include "file_chooser.hpp"

#include <chrono>
#include <thread>

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// Whether the open chooser's accept button turns sensitive in time.
bool chooser_accepts(ProbeClient& app) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    const Json dialogs = app.command("dialogs")["dialogs"];
    // Exactly one dialog must be open, so entry 0 is surely the chooser.
    if (dialogs.size() == 1 && dialogs[0]["accept_sensitive"].boolean()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

bool dialogs_closed(ProbeClient& app) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (app.command("dialogs")["dialogs"].size() == 0) return true;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

}  // namespace

std::optional<Json> file_chooser(ProbeClient& app) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    const Json dialogs = app.command("dialogs")["dialogs"];
    for (unsigned i = 0; i < dialogs.size(); ++i) {
      // Dialogs of another type or not over the main window are passed over.
      if (dialogs[i]["type"].str() == "GtkFileChooserDialog" && dialogs[i]["transient_for_main"].boolean()) return dialogs[i];
    }
    std::this_thread::sleep_for(200ms);
  }
  return std::nullopt;
}

std::string choose_in_file_chooser(ProbeClient& app, PageDriver& driver, const std::string& path) {
  // The location field takes a whole path; it opens with ctrl+L.
  std::this_thread::sleep_for(500ms);  // the chooser takes the focus as it maps
  driver.press("ctrl+l");
  std::this_thread::sleep_for(300ms);
  // Selects what the field already holds, so the typed path replaces it.
  driver.press("ctrl+a");
  driver.type(path);
  if (!chooser_accepts(app)) return "the chooser's Open button stayed insensitive after typing " + path;
  driver.press("Return");
  if (!dialogs_closed(app)) return "the file chooser stayed open after Return";
  return "";
}

}  // namespace gavelry::window_test
