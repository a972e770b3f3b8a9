#pragma once
// The start-up routine: builds the application context on its own thread,
// composes what the shell is handed, and runs the shell until the
// application exits.

#include <cstddef>
#include <functional>
#include <string>

#include "config/app_context.hpp"
#include "core/result.hpp"
#include "shell/shell.hpp"

namespace gavelry::app {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;
// Says what the thread does: it creates the generated application context.
inline constexpr const char* kContextThreadName = "gen-app-context";

inline constexpr const char* kContextFailedLine = "the generated application context failed during its creation";

// What start-up is made of. The shipped program uses the defaults; test
// programs replace the context construction or the setup step.
struct Startup {
  std::function<Result<config::AppContext>()> make_context = config::make_app_context;
  shell::SetupStep setup = [](shell::App&) -> Result<void> { return {}; };
  std::string data;  // the store file (--data); empty: the demo
};

// The message before the exit status 101 when the store named by --data cannot
// be opened (a newer schema, not a Gavelry store, no permission, ...).
inline constexpr const char* kStoreFailedPrefix = "unable to open the store: ";

// Starts the application and runs it. Does not return: the process ends with
// status 0 when the application exits, or with status 101 after a fatal
// start-up failure reported on standard error.
[[noreturn]] void run();
[[noreturn]] void run(const Startup& startup);

}  // namespace gavelry::app
