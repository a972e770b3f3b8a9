#pragma once
// One libpq connection and its prepared statements. Every statement with a
// value in it is prepared once per connection and run with its values as
// parameters (text format); values are never joined into SQL text. A
// connection is used by one thread at a time (the pool hands it out).

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"

namespace gavelry::store::postgres {

// Parameters of one statement, in order ($1, $2, ...). Text but for bytes,
// which go as they are (binary format), not spelled out in hex.
class Params {
 public:
  Params& add(std::int64_t value);
  Params& add(std::string_view value);
  Params& add(const std::string& value) { return add(std::string_view(value)); }
  Params& add(const char* value) { return add(std::string_view(value)); }
  Params& add(bool value);
  Params& add(const std::optional<std::int64_t>& value);
  Params& add(const std::optional<std::string>& value);
  Params& add_bytes(std::span<const std::uint8_t> value);

  int size() const { return static_cast<int>(values_.size()); }
  // The C arrays libpq takes; valid while this object is unchanged.
  std::vector<const char*> pointers() const;
  std::vector<int> lengths() const;
  int format(int index) const {  // 0 text, 1 binary
    return static_cast<std::size_t>(index) < formats_.size() ? formats_[static_cast<std::size_t>(index)] : 0;
  }

 private:
  std::vector<std::optional<std::string>> values_;
  std::vector<int> formats_;  // up to the last binary value; text after it
};

// Which format a statement's result columns come in.
enum class ResultFormat { Text = 0, Binary = 1 };

// A statement's rows, read as text. Columns count from 0.
class Rows {
 public:
  explicit Rows(PGresult* result) : result_(result, &PQclear) {}

  int size() const { return PQntuples(result_.get()); }
  bool is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::string text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
  std::optional<std::string> optional_text(int row, int column) const;
  // Internal when the column holds no integer (a schema this code does not expect).
  Result<std::int64_t> int64(int row, int column) const;
  Result<std::optional<std::int64_t>> optional_int64(int row, int column) const;
  bool boolean(int row, int column) const { return text(row, column) == "t"; }
  // A column of a binary-format result, as its bytes.
  std::vector<std::uint8_t> bytes(int row, int column) const;
  // The number of rows an INSERT, UPDATE or DELETE touched.
  std::int64_t affected() const;
  const PGresult* raw() const { return result_.get(); }

 private:
  std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

class Connection {
 public:
  // Connects with `conninfo` (a libpq URI or key=value string; libpq's
  // environment variables fill what it leaves out). Unavailable when the
  // server cannot be reached or refuses the login.
  static Result<std::unique_ptr<Connection>> open(const std::string& conninfo);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs statements without parameters (BEGIN, COMMIT, the schema's steps).
  Result<void> exec(std::string_view sql);
  // Runs `sql`, prepared on first use, with `params`.
  Result<Rows> query(const std::string& sql, const Params& params = {},
                     ResultFormat format = ResultFormat::Text);

  // False once the server has gone away: the connection is of no further use.
  bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }
  bool in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }
  // How many statements have succeeded on this connection.
  std::uint64_t statements_done() const { return statements_done_; }

 private:
  explicit Connection(PGconn* conn) : conn_(conn) {}
  // A failed result (or none) as the host's Error.
  Error error(const PGresult* result, std::string_view doing) const;

  PGconn* conn_;
  std::unordered_map<std::string, std::string> statements_;  // SQL text -> prepared name
  std::uint64_t statements_done_ = 0;
};

}  // namespace gavelry::store::postgres
