/*
 * Starts a program with its three standard streams on pipes, then talks to it line by line and
 * collects its exit status. Standard output and standard error each have a buffer that outlives
 * single calls, and the calls that wait also empty standard error, so a talkative program is not
 * stopped by a full pipe. Once the exit status is known it is kept, and later reads run on to the
 * end of the streams. The free functions run a command to its end and look up files and parent
 * processes.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace gavelry::window_test {
namespace {

using Clock = std::chrono::steady_clock;

// Starts from this process's own variables, then sets or removes the ones named in the options.
// The map keeps one entry per name, so an override replaces the inherited value. The split is at
// the first '=', so A=b=c is A with the value b=c.
std::vector<std::string> child_environment(const ChildOptions& options) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto eq = text.find('=');
    if (eq != std::string::npos) variables[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const auto& [name, value] : options.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> list;
  for (const auto& [name, value] : variables) list.push_back(name + "=" + value);
  return list;
}

// The pointers lead into the given strings, which have to stay alive and unchanged while the array
// is in use. The closing null marks the end for the spawn call.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Follows the shell's convention: an exit code stays as it is, and death by a signal gives 128
// plus its number, so SIGKILL, number 9, becomes 137.
int decode_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           ChildOptions options) {
  int in[2], out[2], err[2];
  // With close-on-exec the child doesn't inherit the parent's ends. A stray copy of the write end
  // of its own input would keep it from ever seeing the end of that input. The copies made by dup2
  // below don't carry the flag and stay open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_strings = child_environment(options);
  std::vector<char*> argv = c_strings(argv_strings);
  std::vector<char*> envp = c_strings(env_strings);
  const int spawned = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. If it kept the write ends, reading the output would
  // never reach its end after the child has gone.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  stderr_ = err[0];
  // Standard error is read on the side during other waits, so a read with nothing there must
  // return at once. Standard output stays blocking and is read after poll() reports it.
  fcntl(stderr_, F_SETFL, fcntl(stderr_, F_GETFL) | O_NONBLOCK);
  // posix_spawnp returns the error number itself, so the message uses that and not errno.
  if (spawned != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
}

ChildProcess::~ChildProcess() {
  // A child already collected by wait() is left alone, because its process id may belong to
  // another process by then. Otherwise it is killed and collected, so that no zombie remains.
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  for (int fd : {stdin_, stdout_, stderr_}) {
    if (fd >= 0) close(fd);
  }
}

void ChildProcess::write_line(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  // A pipe may take only part of the text at a time, so writing goes on from where it stopped.
  while (done < text.size()) {
    const ssize_t n = write(stdin_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the program no longer reads its input");
    done += static_cast<std::size_t>(n);
  }
}

// Gives nothing both when time runs out and when the output ends. A line already buffered is
// returned even with a limit of zero, and an unfinished line stays in the buffer for a later call
// or for rest_of_output().
std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (true) {
    if (const auto newline = out_buffer_.find('\n'); newline != std::string::npos) {
      std::string line = out_buffer_.substr(0, newline);
      out_buffer_.erase(0, newline + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fds[2] = {{stdout_, POLLIN, 0}, {stderr_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return std::nullopt;
    if (fds[1].revents & POLLIN) drain(stderr_, err_buffer_, false);
    // When the child has closed its output and nothing is left, poll() may report only the
    // hang-up. The read then returns 0 and ends the loop, which would otherwise spin until the
    // deadline.
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      const ssize_t n = read(stdout_, buffer, sizeof buffer);
      if (n == 0) return std::nullopt;  // output ended
      if (n > 0) out_buffer_.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

void ChildProcess::drain(int fd, std::string& into, bool block_until_eof) {
  char buffer[4096];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // When asked to read to the end, an empty pipe is given up to two seconds for more. The limit
    // matters if another process still holds the write end open.
    if (n < 0 && errno == EAGAIN && block_until_eof) {
      pollfd pfd{fd, POLLIN, 0};
      if (poll(&pfd, 1, 2000) > 0) continue;
    }
    return;
  }
}

const std::string& ChildProcess::error_output() {
  drain(stderr_, err_buffer_, status_.has_value());
  return err_buffer_;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
  // A process can be collected only once, so later calls get the stored status.
  if (status_) return status_;
  const auto deadline = Clock::now() + limit;
  while (true) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = decode_status(raw);
      drain(stderr_, err_buffer_, true);
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // Keeps the child from blocking on a full error pipe while it is waited for. Standard output
    // is not read here, which is why run_command() reads it first.
    drain(stderr_, err_buffer_, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ChildProcess::rest_of_output() {
  std::string rest = out_buffer_;
  out_buffer_.clear();
  const int flags = fcntl(stdout_, F_GETFL);
  fcntl(stdout_, F_SETFL, flags | O_NONBLOCK);
  // Reads to the end if the child is known to have exited. Before that it takes just what is
  // there, which the non-blocking flag makes possible.
  drain(stdout_, rest, status_.has_value());
  return rest;
}

// The 30 seconds apply to each line and again to the exit. The loop restores the newline that
// read_line() removes, and a last line without one comes from rest_of_output(): "a\nb" arrives as
// "a\n" and then "b". If the program hasn't ended by then, status becomes -1 and the destructor
// kills it.
std::string run_command(const std::vector<std::string>& command, int* status) {
  ChildProcess child(command.front(), {command.begin() + 1, command.end()});
  std::string output;
  while (auto line = child.read_line(std::chrono::seconds(30))) output += *line + "\n";
  const std::optional<int> code = child.wait(std::chrono::seconds(30));
  output += child.rest_of_output();
  if (status != nullptr) *status = code.value_or(-1);
  return output;
}

// Reads up to the end of the stream without asking for a size, which suits /proc, where files
// report a size of zero. A file that can't be opened gives an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t parent_of(pid_t pid) {
  // The command name in parentheses may hold spaces; state and parent follow the last ')'.
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // For "42 (my (app)) S 7", the last ')' is followed by a space, so skipping two characters
  // leaves "S 7" and the parent is 7. A process that is gone gives an empty text with no ')', and
  // so -1.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  char state = 0;
  pid_t ppid = -1;
  rest >> state >> ppid;
  return ppid;
}

}  // namespace gavelry::window_test
