#pragma once
// What --version prints: the program's name and the project's version.

#include <string>
#include <string_view>

namespace gavelry::app {

// The project's version as CMake's project() declares it, e.g. "1.2.3".
std::string_view project_version();

// "<program> <version>", e.g. "gavelry-server 1.2.3" (no line feed).
std::string version_line(std::string_view program);

}  // namespace gavelry::app
