#include "store/sqlite/connection.hpp"

#include <chrono>
#include <thread>

namespace gavelry::store::sqlite {
namespace {

// How long a writer waits for another (thread or process) to finish before
// the request fails as Unavailable.
constexpr std::chrono::milliseconds kBusyTimeout{10'000};

ErrorKind kind_of(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ErrorKind::Unavailable;
    case SQLITE_NOTADB:
      return ErrorKind::Unsupported;
    case SQLITE_FULL:
      return ErrorKind::StorageFull;
    case SQLITE_READONLY:  // the file or its folder made read-only, or the file moved away (READONLY_DBMOVED)
    case SQLITE_CANTOPEN:  // its folder removed
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
      return ErrorKind::StorageUnusable;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISUSE:
    case SQLITE_RANGE:
    case SQLITE_ERROR:
      return ErrorKind::Internal;
    default:
      return ErrorKind::System;
  }
}

}  // namespace

Error sqlite_error(sqlite3* db, int code, std::string_view doing) {
  if ((code & 0xFF) == SQLITE_NOTADB) {
    // Whichever statement first met the file, the news is about the file.
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    return Error{ErrorKind::Unsupported,
                 "the file '" + std::string(file != nullptr ? file : "?") +
                     "' is not an SQLite database, so it cannot be a Gavelry store",
                 {},
                 "sqlite " + std::to_string(code)};
  }
  // The extended code says more (SQLITE_READONLY_DBMOVED, SQLITE_IOERR_FSYNC...).
  const int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return Error{kind_of(code), std::string(doing) + ": " + detail, {},
               "sqlite " + std::to_string((extended & 0xFF) == (code & 0xFF) ? extended : code)};
}

// ---- Statement -------------------------------------------------------------------

Statement::~Statement() {
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

Statement& Statement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(stmt_, index, value);
  if (bind_error_ == SQLITE_OK) bind_error_ = code;
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  const int code = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (bind_error_ == SQLITE_OK) bind_error_ = code;
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::int64_t>& value) {
  if (value) return bind(index, *value);
  const int code = sqlite3_bind_null(stmt_, index);
  if (bind_error_ == SQLITE_OK) bind_error_ = code;
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
  if (value) return bind(index, std::string_view(*value));
  const int code = sqlite3_bind_null(stmt_, index);
  if (bind_error_ == SQLITE_OK) bind_error_ = code;
  return *this;
}

Statement& Statement::bind_blob(int index, std::span<const std::uint8_t> value) {
  // A zero-length blob, not NULL, when the span is empty.
  const int code = sqlite3_bind_blob64(stmt_, index, value.empty() ? "" : static_cast<const void*>(value.data()),
                                       value.size(), SQLITE_TRANSIENT);
  if (bind_error_ == SQLITE_OK) bind_error_ = code;
  return *this;
}

Result<bool> Statement::step() {
  sqlite3* db = sqlite3_db_handle(stmt_);
  if (bind_error_ != SQLITE_OK) return fail(sqlite_error(db, bind_error_, "cannot bind a parameter"));
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return fail(sqlite_error(db, code, "the database refused a statement"));
}

Result<void> Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return {};
  }
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::optional<std::int64_t> Statement::optional_int64(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return int64(column);
}

std::string Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> Statement::optional_text(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return text(column);
}

std::vector<std::uint8_t> Statement::blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data != nullptr ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// ---- Connection --------------------------------------------------------------------

Result<std::unique_ptr<Connection>> Connection::open(const std::string& path) {
  sqlite3* db = nullptr;
  // NOMUTEX: the pool gives a connection to one thread at a time, so SQLite's
  // per-connection lock would only cost time.
  const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    Error error = sqlite_error(db, code, "cannot open the store '" + path + "'");
    sqlite3_close_v2(db);
    return fail(std::move(error));
  }
  std::unique_ptr<Connection> connection(new Connection(db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(kBusyTimeout.count()));
  if (sqlite3_db_readonly(db, "main") == 1) {
    return fail(ErrorKind::System, "the store '" + path + "' can only be read: Gavelry needs to write to it");
  }
  // Money is kept here: a commit is answered only once it is on disk.
  if (auto set = connection->exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;"); !set) {
    return fail(std::move(set.error()));
  }
  // Reads through a memory map of the file: a photo's bytes span hundreds of
  // overflow pages, and a read() of each cost an export of a gigabyte of
  // photos a second in system calls. Writes still go through write().
  if (auto set = connection->exec("PRAGMA mmap_size = 2147418112"); !set) return fail(std::move(set.error()));
  return connection;
}

Connection::~Connection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

Result<void> Connection::enable_wal() {
  // The first switch of a file to WAL needs every other connection out of it,
  // and SQLite answers that with SQLITE_BUSY at once instead of calling the
  // busy handler, so openers racing on an old file wait here themselves.
  const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
  for (;;) {
    auto pragma = prepare("PRAGMA journal_mode = WAL");
    if (!pragma) return fail(std::move(pragma.error()));
    auto row = pragma->step();
    if (row) {
      const std::string mode = *row ? pragma->text(0) : std::string();
      if (mode == "wal") return {};
      return fail(ErrorKind::System, "cannot switch the store to write-ahead logging (journal mode is '" + mode + "')");
    }
    if (row.error().kind != ErrorKind::Unavailable || std::chrono::steady_clock::now() >= deadline) {
      return fail(std::move(row.error()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Result<void> Connection::exec(std::string_view sql) {
  const std::string text(sql);
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(sqlite_error(db_, code, "the database refused a statement"));
  return {};
}

Result<Statement> Connection::prepare(std::string_view sql) {
  std::string key(sql);
  if (auto found = statements_.find(key); found != statements_.end()) return Statement(found->second);
  sqlite3_stmt* stmt = nullptr;
  const int code =
      sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (code != SQLITE_OK) return fail(sqlite_error(db_, code, "cannot prepare a statement"));
  statements_.emplace(std::move(key), stmt);
  return Statement(stmt);
}

}  // namespace gavelry::store::sqlite
