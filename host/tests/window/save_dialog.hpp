#pragma once
// The save dialog the window opens over itself for a download the page asks for.

#include <filesystem>
#include <optional>
#include <string>

#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {

// Whether a save dialog over the main window shows up within the time limit.
bool save_dialog_shows(ProbeClient& app);

// Types `target` into the open save dialog's name field and confirms it.
void save_as(PageDriver& driver, const std::filesystem::path& target);

// Waits until `path` exists and its size stops changing; its text then, or
// nothing when no file came within the time limit.
std::optional<std::string> wait_for_saved_file(const std::filesystem::path& path);

}  // namespace gavelry::window_test
