#pragma once
// One SQLite connection with the settings every Gavelry connection needs, and
// its prepared statements, kept for reuse. A connection is used by one thread
// at a time (the pool hands it out); it is not itself locked.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace gavelry::store::sqlite {

// An SQLite failure as the host's Error: busy or locked -> Unavailable, not a
// database -> Unsupported, a violated constraint -> Internal (the rules should
// have refused the write), everything else -> System.
Error sqlite_error(sqlite3* db, int code, std::string_view doing);

// A cached statement, bound and stepped by one caller; reset (bindings
// cleared) when it goes out of scope, so the cache can hand it out again.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)), bind_error_(other.bind_error_) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  // Parameters count from 1. A failed bind surfaces at the next step().
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::optional<std::int64_t>& value);
  Statement& bind(int index, const std::optional<std::string>& value);
  Statement& bind_blob(int index, std::span<const std::uint8_t> value);

  // True while there is a row to read, false once done.
  Result<bool> step();
  // Runs a statement that returns no rows (or whose rows do not matter).
  Result<void> run();

  // Columns count from 0.
  std::int64_t int64(int column) const;
  std::optional<std::int64_t> optional_int64(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::vector<std::uint8_t> blob(int column) const;

 private:
  sqlite3_stmt* stmt_;
  int bind_error_ = SQLITE_OK;
};

class Connection {
 public:
  // Opens `path` read-write with a busy timeout, foreign keys on and full
  // synchronisation. Touches nothing on disk: see enable_wal().
  static Result<std::unique_ptr<Connection>> open(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Switches the file to write-ahead logging (a no-op once it is in WAL).
  Result<void> enable_wal();

  // Runs one or more statements without parameters or results.
  Result<void> exec(std::string_view sql);
  // The statement for `sql`, prepared once per connection.
  Result<Statement> prepare(std::string_view sql);

  bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }
  sqlite3* handle() const { return db_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace gavelry::store::sqlite
