/*
 * Builds the whole line first, then passes it straight to write(), resuming after partial writes
 * and signals. Other write errors end the loop, so the process still exits.
 */
#include "shell/fatal.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace gavelry::shell {

void fatal(std::string_view message) {
  std::string line(message);
  line += '\n';
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  std::_Exit(kFatalExitStatus);
}

}  // namespace gavelry::shell
