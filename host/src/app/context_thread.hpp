#pragma once
// Runs one piece of work on a thread of its own with a given name and stack
// size, and waits for it.

#include <cstddef>
#include <functional>
#include <string>

#include "core/result.hpp"

namespace gavelry::app {

// Starts a thread named `name` (at most 15 characters, the kernel's limit) with
// a stack of exactly `stack_size` bytes, runs `work` on it and joins it.
// System, with the system's text for the error number, when the thread could
// not be created; `work` has not run then.
Result<void> run_on_thread(const std::string& name, std::size_t stack_size, std::function<void()> work);

}  // namespace gavelry::app
