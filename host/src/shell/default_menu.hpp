#pragma once
// The standard menu bar of a desktop application on this shell.

#include <string_view>
#include <vector>

#include "shell/menu.hpp"

namespace gavelry::shell {

// The menu bar for an application of that name: the application menu, "File",
// "Edit", "View", "Window" and an empty "Help".
std::vector<Menu> default_menu_bar(std::string_view app_name);

}  // namespace gavelry::shell
