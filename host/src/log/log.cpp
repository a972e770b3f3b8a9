/*
 * Turns log entries into single lines and writes them to standard error, or drops them. The
 * standard-error sink checks the level first, takes the current time, has format_line build the
 * escaped text, then adds the newline and writes until the line is out or a write fails. Both
 * sinks are function-local statics, built on first use and shared by their callers.
 */
#include "log/log.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace gavelry::log {
namespace {

// The text as one line: control characters and backslashes as escapes.
void append_escaped(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Escaping the backslash itself keeps the output unambiguous: a real newline becomes \x0a,
    // while those four characters typed in a message become \\x0a.
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
      out += c;
    }
  }
}

void append_time(std::string& out, std::int64_t unix_ms) {
  const std::time_t seconds = static_cast<std::time_t>(unix_ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const auto n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  out.append(text, n);
  char millis[8];
  // The zero padding keeps the fraction three digits wide: 1007 ms gives second 1 and ".007Z".
  std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(unix_ms % 1000));
  out += millis;
}

class StandardError final : public Sink {
 public:
  StandardError() {
    // Read once, when the sink is built: a later change of the variable has no effect, and only
    // the exact value "debug" turns debug lines on.
    const char* setting = std::getenv("GAVELRY_LOG");
    debug_ = setting != nullptr && std::string_view(setting) == "debug";
  }
  bool wants(Level level) const override { return level == Level::Error || debug_; }
  void write(const Entry& entry) override {
    if (!wants(entry.level)) return;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::string line = format_line(entry, now.count());
    line += '\n';
    // One write of the whole line; a short write to a pipe is finished off.
    for (std::size_t done = 0; done < line.size();) {
      const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
      if (n <= 0) return;  // nowhere to log to: never a reason to fail the request
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  bool debug_ = false;
};

class Discard final : public Sink {
 public:
  bool wants(Level) const override { return false; }
  void write(const Entry&) override {}
};

}  // namespace

// Each optional field brings its own leading space, so a field left out leaves no gap; the newline
// is the sink's to add.
std::string format_line(const Entry& entry, std::int64_t unix_ms) {
  std::string line;
  append_time(line, unix_ms);
  line += entry.level == Level::Error ? " ERROR" : " DEBUG";
  if (!entry.request_id.empty()) {
    line += " request=";
    append_escaped(line, entry.request_id);
  }
  if (!entry.method.empty()) {
    line += ' ';
    append_escaped(line, entry.method);
  }
  if (!entry.path.empty()) {
    line += ' ';
    append_escaped(line, entry.path);
  }
  if (entry.status != 0) line += " " + std::to_string(entry.status);
  if (!entry.code.empty()) {
    line += ' ';
    append_escaped(line, entry.code);
    line += ':';
  }
  if (!entry.message.empty()) {
    line += ' ';
    append_escaped(line, entry.message);
  }
  return line;
}

Sink& standard_error() {
  static StandardError sink;
  return sink;
}

Sink& discard() {
  static Discard sink;
  return sink;
}

}  // namespace gavelry::log
