/*
 * Checks how a log entry and a time in milliseconds since the Unix epoch become one line of text.
 * Absent fields leave no gap or label, and an entry that sets no level is written as ERROR.
 */
#include "log/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace gavelry::log {
namespace {

constexpr std::int64_t kTime = 1797345000123;  // 2026-12-15T14:30:00.123Z

TEST(LogLine, NamesEveryFieldThatIsGivenOnOneLine) {
  const struct {
    const char* name;
    Entry entry;
    std::string line;
  } cases[] = {
      {"a store failure",
       {Level::Error, "7f3a9c01d2e4b5a6", "POST", "/api/lots", 507, "sqlite 13", "database or disk is full"},
       "2026-12-15T14:30:00.123Z ERROR request=7f3a9c01d2e4b5a6 POST /api/lots 507 sqlite 13: database or disk is full"},
      {"a request in debugging", {Level::Debug, "00000000000000ff", "GET", "/api/stats", 200, "", ""},
       "2026-12-15T14:30:00.123Z DEBUG request=00000000000000ff GET /api/stats 200"},
      {"outside a request", {.message = "cannot open the store"},
       "2026-12-15T14:30:00.123Z ERROR cannot open the store"},
      {"a message that would break the line",
       {.path = "/api/lots\n2026 ERROR forged", .message = "line one\r\nline two \\ \x1b[31m"},
       "2026-12-15T14:30:00.123Z ERROR /api/lots\\x0a2026 ERROR forged line one\\x0d\\x0aline two \\\\ \\x1b[31m"},
  };
  // Control bytes become \x and two hex digits, and a backslash is doubled so that it cannot be
  // confused with such an escape. A newline in a path therefore cannot start a second line.
  for (const auto& c : cases) EXPECT_EQ(format_line(c.entry, kTime), c.line) << c.name;
}

TEST(LogLine, TheTimeIsUtcWithMilliseconds) {
  EXPECT_EQ(format_line({.message = "x"}, 0), "1970-01-01T00:00:00.000Z ERROR x");
  // The last millisecond that still has a four-digit year.
  EXPECT_EQ(format_line({.message = "x"}, 253402300799999), "9999-12-31T23:59:59.999Z ERROR x");
}

}  // namespace
}  // namespace gavelry::log
