#pragma once
// A program started by a window test: its standard input, output and error as
// pipes, lines read with a time limit, and its exit status.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gavelry::window_test {

struct ChildOptions {
  std::map<std::string, std::optional<std::string>> environment;  // nothing: remove the variable
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments, ChildOptions options = {});
  ~ChildProcess();  // ends the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  void write_line(const std::string& line);

  // The next line of standard output, or nothing when the time is up or the
  // output ended first.
  std::optional<std::string> read_line(std::chrono::milliseconds limit);

  // Everything written to standard error so far (read without blocking).
  const std::string& error_output();

  // The exit status (or 128 + signal), or nothing if still running at the limit.
  std::optional<int> wait(std::chrono::milliseconds limit);

  // Remaining standard output after the program ended.
  std::string rest_of_output();

 private:
  void drain(int fd, std::string& into, bool block_until_eof);

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int stderr_ = -1;
  std::string out_buffer_;
  std::string err_buffer_;
  std::optional<int> status_;
};

// Runs a helper command to its end and returns its standard output; the exit
// status goes to `status`.
std::string run_command(const std::vector<std::string>& command, int* status = nullptr);

// The whole content of a file (empty when it cannot be read).
std::string read_file(const std::filesystem::path& path);

// The parent of a running process, from /proc; -1 when it is gone.
pid_t parent_of(pid_t pid);

}  // namespace gavelry::window_test
