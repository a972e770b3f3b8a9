#pragma once
// The program's log: one line per failure (and, with GAVELRY_LOG=debug, per
// request) on standard error, where the user's journal collects it when the
// menu entry starts Gavelry. A line names the time, the level, the request's
// id, its method and path, the status, the database's own error code and the
// message. Never a body, a query string, a password or a key: callers hand
// over only those fields.

#include <cstdint>
#include <string>
#include <string_view>

namespace gavelry::log {

enum class Level { Debug, Error };

struct Entry {
  Level level = Level::Error;
  std::string_view request_id = {};  // empty outside a request
  std::string_view method = {};
  std::string_view path = {};  // without its query
  int status = 0;              // 0 outside a request
  std::string_view code = {};  // "sqlite 13", "sqlstate 53100"; empty when none
  std::string_view message = {};
};

// "2026-12-15T22:30:00.123Z ERROR request=7f3a9c01d2e4b5a6 POST /api/lots 507
// sqlite 13: database or disk is full", fields left out when empty. Control
// characters are escaped, so an entry is always exactly one line (no newline
// at its end).
std::string format_line(const Entry& entry, std::int64_t unix_ms);

class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool wants(Level level) const = 0;
  virtual void write(const Entry& entry) = 0;
};

// Standard error, each line in one write so that threads' lines never mix;
// debug lines only when GAVELRY_LOG=debug was set at start.
Sink& standard_error();

// Writes nothing.
Sink& discard();

}  // namespace gavelry::log
