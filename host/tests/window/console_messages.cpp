/*
 * Picks the console messages out of a program's captured output and checks them against a list of
 * expected failure texts. The output is cut at its newlines, and a parser turns each piece into a
 * message or drops it. The mismatch check then pairs messages with expected texts and builds a
 * report that stays empty when everything fits. Nothing is kept between calls.
 */
#include "console_messages.hpp"

#include <array>
#include <optional>

namespace gavelry::window_test {
namespace {

constexpr std::string_view kMarker = "CONSOLE ";
constexpr std::array<std::string_view, 5> kLevels = {"LOG", "INFO", "WARN", "ERROR", "DEBUG"};

bool is_level(std::string_view word) {
  for (std::string_view level : kLevels) {
    if (word == level) return true;
  }
  return false;
}

std::optional<ConsoleMessage> parse(std::string_view line) {
  const auto marker = line.find(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(marker + kMarker.size());
  ConsoleMessage message;
  message.line = std::string(line);
  // Upper-case words up to and including the level; the text follows.
  while (!rest.empty()) {
    // With no space left, find gives npos and substr takes the whole remainder, so a level that
    // ends the line yields a message with empty text.
    const auto space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    if (is_level(word)) {
      message.level = std::string(word);
      message.text = std::string(rest);
      return message;
    }
    for (char c : word) {
      if (c < 'A' || c > 'Z') return std::nullopt;
    }
    if (!message.source.empty()) message.source += ' ';
    message.source += word;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ConsoleMessage> console_messages(std::string_view output) {
  std::vector<ConsoleMessage> messages;
  std::size_t start = 0;
  // Text after the last newline is not parsed, since it may be a line still being written.
  for (auto newline = output.find('\n'); newline != std::string_view::npos; newline = output.find('\n', start)) {
    if (auto message = parse(output.substr(start, newline - start))) messages.push_back(std::move(*message));
    start = newline + 1;
  }
  return messages;
}

std::string describe(const ConsoleMessage& message) {
  if (message.source == "SECURITY") return "content-security-policy violation";
  if (message.source == "JS") return "script error";
  if (message.level == "WARN") return "warning";
  if (message.level == "ERROR") return "error";
  return "message";
}

std::string console_mismatch(const std::vector<ConsoleMessage>& messages, const std::vector<std::string>& failures) {
  std::vector<int> seen(failures.size(), 0);
  std::string problems;
  for (const ConsoleMessage& message : messages) {
    bool expected = false;
    for (std::size_t i = 0; i < failures.size() && !expected; ++i) {
      if (message.source.empty() && message.level == "ERROR" && message.text.rfind(failures[i], 0) == 0) {
        // An entry accepts one message. With failures {"A", "A"}, a second "A" message raises
        // seen[0] to 2, stays unexpected there and is accepted by the second entry; a third is
        // reported.
        ++seen[i];
        expected = seen[i] == 1;
      }
    }
    if (!expected) problems += "unexpected " + describe(message) + ": " + message.line + "\n";
  }
  for (std::size_t i = 0; i < failures.size(); ++i) {
    if (seen[i] == 0) problems += "missing the error \"" + failures[i] + "\"\n";
  }
  return problems;
}

}  // namespace gavelry::window_test
