#pragma once
// The page's console as the web engine writes it to the probe's standard
// error, one message a line:
//
//   gavelry://localhost/assets/index-1a2b.js:11:559: CONSOLE ERROR Failed to fetch stats: SyntaxError: ...
//   CONSOLE SECURITY ERROR Refused to connect to https://elsewhere.example.org/ because ...
//   undefined:1:109: CONSOLE JS ERROR Error: boom
//
// The word before the level names where the message came from: nothing for
// the page's own console calls, "JS" for an uncaught script error, "SECURITY"
// for a content-security-policy refusal, and so on. Lines that are not console
// messages (the toolkit's own warnings, say) are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace gavelry::window_test {

struct ConsoleMessage {
  std::string source;  // "" for console.log/warn/error, else "JS", "SECURITY", "NETWORK", ...
  std::string level;   // "LOG", "INFO", "WARN", "ERROR" or "DEBUG"
  std::string text;
  std::string line;  // the whole line as written
};

// The console messages among the complete lines of `output`.
std::vector<ConsoleMessage> console_messages(std::string_view output);

// A short name for what kind of message it is, for failure reports: "script
// error", "content-security-policy violation", "warning", ...
std::string describe(const ConsoleMessage& message);

// What is wrong with `messages` when they should be exactly the page's own
// request failures: one error-level console call starting with each text of
// `failures` (in any order) and nothing else, no warning, script error or
// policy violation. Empty when they are exactly that.
std::string console_mismatch(const std::vector<ConsoleMessage>& messages, const std::vector<std::string>& failures);

}  // namespace gavelry::window_test
