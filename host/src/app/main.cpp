/*
 * Parses the arguments and answers errors, help and version itself, with status 2 or 0, before
 * handing over to app::run(), which never returns.
 */
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/desktop_args.hpp"
#include "app/run.hpp"
#include "app/version_line.hpp"

int main(int argc, char** argv) {
  using namespace gavelry;
  // Skips the program name; the views point into argv, which lasts as long as the process.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const Result<app::DesktopArgs> options = app::parse_desktop_args(args, [](const char* name) { return std::getenv(name); });
  if (!options) {
    std::cerr << "gavelry: " << options.error().message << '\n';
    return 2;
  }
  // Tested first, so help wins when --version is given too.
  if (options->help) {
    std::cout << app::kDesktopUsage;
    return 0;
  }
  if (options->version) {
    std::cout << app::version_line("gavelry") << '\n';
    return 0;
  }
  app::Startup startup;
  startup.data = options->data;
  app::run(startup);
}
