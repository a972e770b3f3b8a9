/*
 * Joins a program's name to the version that the build passes in as a macro, without which
 * compilation stops.
 */
#include "app/version_line.hpp"

#ifndef GAVELRY_PROJECT_VERSION
#error "GAVELRY_PROJECT_VERSION must come from the build (CMake's PROJECT_VERSION)"
#endif

namespace gavelry::app {

std::string_view project_version() { return GAVELRY_PROJECT_VERSION; }

std::string version_line(std::string_view program) {
  std::string line(program);
  line += ' ';
  line += project_version();
  return line;
}

}  // namespace gavelry::app
