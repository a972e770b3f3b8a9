#pragma once
// Runs one piece of work on a thread of its own with a given name and stack
// size, and waits for it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace gavelry::app {

// The error number of the failed thread creation.
struct ThreadStartError {
  int code = 0;
  std::string text() const;
};

// Starts a thread named `name` (at most 15 characters, the kernel's limit) with
// a stack of exactly `stack_size` bytes, runs `work` on it and joins it.
// Returns an error when the thread could not be created; `work` has not run then.
std::optional<ThreadStartError> run_on_thread(const std::string& name, std::size_t stack_size,
                                              std::function<void()> work);

}  // namespace gavelry::app
