/*
 * Opens a database file on an SQLite connection of its own and runs whatever SQL a test hands it,
 * turning failures into exceptions. Queries go through rows, and text is a shortcut to the first
 * value of its result. The object owns the connection and closes it when destroyed, so a temporary
 * is enough for a single query.
 */
#pragma once
// Direct access to a store file with plain SQLite, to set up files the store
// did not write and to look behind its interface.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gavelry::testing {

class RawSqlite {
 public:
  explicit RawSqlite(const std::string& path) {
    // A path that does not exist becomes a new, empty database instead of an error.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
    }
    // Waits up to 10 seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(db_, 10'000);
  }
  ~RawSqlite() { sqlite3_close_v2(db_); }
  // A copy would close the same handle twice.
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  void exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // Copied first, because the message is SQLite's memory and is freed before the throw.
      const std::string text = message != nullptr ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error("SQL failed: " + text);
    }
  }

  // Every row of a query, each column as text ("NULL" for null); `params`
  // are bound to ?1, ?2, ... in order.
  std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::int64_t>& params = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot prepare: " + std::string(sqlite3_errmsg(db_)));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite counts parameters from 1, so params[0] goes to ?1.
      if (sqlite3_bind_int64(stmt, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw std::runtime_error("cannot bind: " + std::string(sqlite3_errmsg(db_)));
      }
    }
    std::vector<std::vector<std::string>> result;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        row.push_back(text != nullptr ? text : "NULL");
      }
      result.push_back(std::move(row));
    }
    // Finalized before the check below, so a failed query leaks no statement.
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) throw std::runtime_error("query failed: " + std::string(sqlite3_errmsg(db_)));
    return result;
  }

  std::string text(const std::string& sql) {
    const auto all = rows(sql);
    if (all.empty() || all.front().empty()) throw std::runtime_error("no value for: " + sql);
    return all.front().front();
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace gavelry::testing
