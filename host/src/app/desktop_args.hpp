#pragma once
// Command line of the desktop program: [--data PATH | --user-data] [--help] [--version].
// Without either, Gavelry is the demo: every "/api" path gets the document and
// the pages show their samples.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::app {

struct DesktopArgs {
  std::string data;  // the store file; empty: the demo
  bool help = false;
  bool version = false;  // print version_line("gavelry") and exit
};

// Reads an environment variable; nullptr when unset.
using GetEnv = std::function<const char*(const char*)>;

// The per-user store: $XDG_DATA_HOME/gavelry/gavelry.db, where XDG_DATA_HOME
// defaults to $HOME/.local/share (a relative XDG_DATA_HOME is ignored, as the
// XDG base-directory rules say). InvalidArgument when HOME is unset too.
Result<std::string> user_store_path(const GetEnv& getenv);

// The options, or InvalidArgument with a one-line message. --user-data is
// --data with the per-user store, so a menu entry can name it without a shell.
Result<DesktopArgs> parse_desktop_args(std::span<const std::string_view> args, const GetEnv& getenv);

inline constexpr std::string_view kDesktopUsage =
    "usage: gavelry [--data STORE | --user-data]\n"
    "       gavelry --help | --version\n"
    "Opens Gavelry's window. With --data, lots and bids are kept in STORE: a shared PostgreSQL database\n"
    "named by a postgresql:// URI or a key=value connection string, or else the SQLite file at that path\n"
    "(created with its folder when missing); --user-data keeps them in\n"
    "${XDG_DATA_HOME:-$HOME/.local/share}/gavelry/gavelry.db.\n"
    "Without either, Gavelry shows its built-in sample records.\n";

}  // namespace gavelry::app
