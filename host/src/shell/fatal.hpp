#pragma once
// Fatal start-up failures: one report on standard error, exit status 101.

#include <string_view>

namespace gavelry::shell {

inline constexpr int kFatalExitStatus = 101;

// Writes the message and a line feed to standard error and ends the process at
// once with status 101; nothing else runs (no exit handlers, no destructors).
[[noreturn]] void fatal(std::string_view message);

}  // namespace gavelry::shell
