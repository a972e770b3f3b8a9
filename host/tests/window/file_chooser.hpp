#pragma once
// The GTK file chooser that a page's file input opens over the window, as a
// user works it: found through the probe, a path typed into its location
// field, Return.

#include <optional>
#include <string>

#include "json.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {

// The chooser over the main window once one shows (its type, action,
// select_multiple, modal), or nothing within 20 s.
std::optional<Json> file_chooser(ProbeClient& app);

// Types `path` into the open chooser and takes it with Return: empty when the
// chooser took it and closed, otherwise what went wrong.
std::string choose_in_file_chooser(ProbeClient& app, PageDriver& driver, const std::string& path);

}  // namespace gavelry::window_test
