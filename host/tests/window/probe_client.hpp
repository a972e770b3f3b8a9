#pragma once
// The application started as `window_probe serve`, driven by commands.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "json.hpp"

namespace gavelry::window_test {

class ProbeClient {
 public:
  // Starts the probe (with `arguments` after "serve", e.g. --data FILE) and
  // waits until the page has finished loading.
  explicit ProbeClient(std::vector<std::string> arguments = {});

  // Sends one command and returns its answer; fails the test on no answer.
  Json command(const std::string& line);
  // Runs an async JavaScript function body in the page; returns its value.
  Json js(const std::string& body);

  unsigned long xid() const { return xid_; }
  const std::string& loaded_uri() const { return loaded_uri_; }

  // What the page logged so far (the engine writes it to standard error or
  // standard output depending on its version): waits up to `limit` for `text`.
  bool console_shows(const std::string& text, std::chrono::milliseconds limit);

  ChildProcess& process() { return *process_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string console_;
  unsigned long xid_ = 0;
  std::string loaded_uri_;
};

// Where the test build put the programs.
std::string probe_program();
std::string gavelry_program();

}  // namespace gavelry::window_test
