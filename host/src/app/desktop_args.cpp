/*
 * Turns the desktop command line into options in one pass, stopping at the first error. Both ways
 * of naming the store go through one lambda, which enforces that it is named once and is not
 * empty.
 */
#include "app/desktop_args.hpp"

namespace gavelry::app {

Result<std::string> user_store_path(const GetEnv& getenv) {
  const char* data_home = getenv("XDG_DATA_HOME");
  // An empty value fails this test as well and falls through to HOME.
  if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/gavelry/gavelry.db";
  const char* home = getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    return fail(ErrorKind::InvalidArgument, "--user-data needs HOME or XDG_DATA_HOME to find the per-user store");
  }
  return std::string(home) + "/.local/share/gavelry/gavelry.db";
}

Result<DesktopArgs> parse_desktop_args(std::span<const std::string_view> args, const GetEnv& getenv) {
  DesktopArgs parsed;
  // A flag of its own, so that "--data a.db --user-data" is caught as a second naming.
  bool store_named = false;
  const auto name_store = [&](std::string path) -> Result<void> {
    if (store_named) return fail(ErrorKind::InvalidArgument, "name the store once: --data PATH or --user-data");
    if (path.empty()) return fail(ErrorKind::InvalidArgument, "--data needs a value: the path of the store file");
    store_named = true;
    parsed.data = std::move(path);
    return {};
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    Result<void> named;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad argument after --help is still an error.
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "--user-data") {
      // The environment is consulted only for this option; a missing HOME does not matter
      // otherwise.
      Result<std::string> path = user_store_path(getenv);
      if (!path) return fail(std::move(path.error()));
      named = name_store(std::move(*path));
    } else if (arg == "--data") {
      if (i + 1 == args.size()) return fail(ErrorKind::InvalidArgument, "--data needs a value: the path of the store file");
      // The next argument is taken whatever it looks like: "--data --help" names a store "--help".
      named = name_store(std::string(args[++i]));
    } else if (arg.starts_with("--data=")) {
      // Skips the 7 characters of "--data="; nothing after them is refused by name_store as an
      // empty path.
      named = name_store(std::string(arg.substr(7)));
    } else {
      return fail(ErrorKind::InvalidArgument,
                  "unknown argument '" + std::string(arg) + "' (usage: gavelry [--data PATH | --user-data])");
    }
    if (!named) return fail(std::move(named.error()));
  }
  return parsed;
}

}  // namespace gavelry::app
