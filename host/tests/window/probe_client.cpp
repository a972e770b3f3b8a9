/*
 * Runs the probe as a child process and talks to it line by line: commands go out as text, and
 * lines beginning with { are read as JSON. The constructor reads until the load-finished event, so
 * the xid and the uri are set before a command can be sent. Other lines met while waiting gather
 * in console_, which console_shows searches together with the child's error output.
 */
#include "probe_client.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace gavelry::window_test {
namespace {

constexpr auto kLoadLimit = std::chrono::seconds(60);
constexpr auto kAnswerLimit = std::chrono::seconds(30);

}  // namespace

std::string probe_program() { return GAVELRY_WINDOW_PROBE; }
std::string gavelry_program() { return GAVELRY_EXECUTABLE; }

ProbeClient::ProbeClient(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "serve");
  process_ = std::make_unique<ChildProcess>(probe_program(), std::move(arguments));
  const auto deadline = std::chrono::steady_clock::now() + kLoadLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Each read gets only what is left of the 60 seconds, so a talkative child can't stretch the
    // wait.
    auto line = process_->read_line(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    if (!line) break;
    if (line->empty() || (*line)[0] != '{') {
      console_ += *line + "\n";
      continue;
    }
    auto event = Json::parse(*line);
    if (event && (*event)["event"].str() == "load-finished") {
      xid_ = static_cast<unsigned long>((*event)["xid"].integer());
      loaded_uri_ = (*event)["uri"].str();
      return;
    }
  }
  throw std::runtime_error("the probe's page did not finish loading; its errors: " + process_->error_output());
}

Json ProbeClient::command(const std::string& line) {
  process_->write_line(line);
  while (auto answer = process_->read_line(kAnswerLimit)) {
    if (answer->empty() || (*answer)[0] != '{') {
      console_ += *answer + "\n";
      continue;
    }
    if (auto json = Json::parse(*answer)) return *json;
  }
  throw std::runtime_error("no answer to \"" + line + "\"; errors: " + process_->error_output());
}

Json ProbeClient::js(const std::string& body) {
  std::string one_line = body;
  // A command is one line, so newlines become spaces. A // comment in a multi-line body would
  // therefore swallow the code after it.
  for (char& c : one_line) {
    if (c == '\n') c = ' ';
  }
  Json answer = command("js " + one_line);
  if (!answer["ok"].boolean()) throw std::runtime_error("script failed: " + answer["error"].str());
  return answer["value"];
}

bool ProbeClient::console_shows(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (console_.find(text) != std::string::npos || process_->error_output().find(text) != std::string::npos) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Short reads let the error output be searched again about every 100 ms, even when no line
    // comes.
    if (auto line = process_->read_line(std::chrono::milliseconds(100))) console_ += *line + "\n";
  }
}

}  // namespace gavelry::window_test
