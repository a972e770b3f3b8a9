/*
 * Wraps libpq so that its results and failures come back as Result values. A connection is opened
 * once, then exec runs plain SQL while query prepares each distinct SQL text and runs it with the
 * arrays Params builds. Rows owns the PGresult and frees it on every path, and Connection owns the
 * PGconn. Failed statements pass through Connection::error, which picks the ErrorKind from the
 * SQLSTATE and the state of the connection.
 */
#include "store/postgres/connection.hpp"

#include <charconv>
#include <utility>

namespace gavelry::store::postgres {
namespace {

// The SQLSTATE classes that mean "not now" rather than "never": the server
// is going away or starting, the connection broke, a lock could not be had.
bool transient(std::string_view state) {
  // The three full codes are serialization failure, deadlock and lock not available. The prefix
  // 57P is used rather than 57 so that a cancelled query (57014) does not count as transient.
  return state.starts_with("08") ||  // connection exception
         state.starts_with("53") ||  // insufficient resources (too many connections)
         state.starts_with("57P") || // admin shutdown, crash shutdown, cannot connect now
         state == "40001" || state == "40P01" || state == "55P03";
}

std::string first_line(const char* text) {
  // Null reads as empty. Trailing newlines go first, then everything after the first line:
  // "a\nDETAIL: b\n" becomes "a".
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  if (const auto newline = line.find('\n'); newline != std::string::npos) line.resize(newline);
  return line;
}

}  // namespace

Params& Params::add(std::int64_t value) {
  values_.emplace_back(std::to_string(value));
  return *this;
}

Params& Params::add(std::string_view value) {
  values_.emplace_back(std::string(value));
  return *this;
}

// The const char* overload exists because a string literal would otherwise convert to bool and end
// up here.
Params& Params::add(bool value) {
  values_.emplace_back(value ? "true" : "false");
  return *this;
}

// An empty optional is kept as nullopt and reaches the server as SQL NULL.
Params& Params::add(const std::optional<std::int64_t>& value) {
  values_.push_back(value ? std::optional(std::to_string(*value)) : std::nullopt);
  return *this;
}

Params& Params::add(const std::optional<std::string>& value) {
  values_.push_back(value);
  return *this;
}

Params& Params::add_bytes(std::span<const std::uint8_t> value) {
  // Formats are stored only up to the last binary value. Adding a text, then bytes, then a number
  // leaves formats_ as {0, 1}, and format(2) answers 0 because it lies past the end. This resize
  // fills in the zeros for the text values added before.
  formats_.resize(values_.size(), 0);
  values_.emplace_back(std::string(reinterpret_cast<const char*>(value.data()), value.size()));
  formats_.push_back(1);
  return *this;
}

// libpq uses a length only for binary values, which may contain zero bytes; it ignores those of
// text and NULL.
std::vector<int> Params::lengths() const {
  std::vector<int> out;
  out.reserve(values_.size());
  for (const auto& value : values_) out.push_back(value ? static_cast<int>(value->size()) : 0);
  return out;
}

std::vector<const char*> Params::pointers() const {
  std::vector<const char*> out;
  out.reserve(values_.size());
  // A null pointer is how libpq takes NULL; an empty string still gives a valid pointer and stays
  // an empty string.
  for (const auto& value : values_) out.push_back(value ? value->c_str() : nullptr);
  return out;
}

std::optional<std::string> Rows::optional_text(int row, int column) const {
  // PQgetvalue returns an empty string for NULL, so only this test tells the two apart.
  if (is_null(row, column)) return std::nullopt;
  return text(row, column);
}

Result<std::int64_t> Rows::int64(int row, int column) const {
  const char* value = PQgetvalue(result_.get(), row, column);
  const std::string_view text(value);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be one number: "12.5" stops at the point, a value past 64 bits reports an
  // error, and NULL arrives as empty text. All three are refused.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return fail(ErrorKind::Internal, "the database returned '" + std::string(text) + "' where a number belongs");
  }
  return number;
}

Result<std::optional<std::int64_t>> Rows::optional_int64(int row, int column) const {
  if (is_null(row, column)) return std::optional<std::int64_t>();
  auto number = int64(row, column);
  if (!number) return fail(std::move(number.error()));
  return std::optional<std::int64_t>(*number);
}

// The length comes from PQgetlength because the bytes may include zeros. The query must have asked
// for ResultFormat::Binary, or these are the characters of the text form.
std::vector<std::uint8_t> Rows::bytes(int row, int column) const {
  const auto* data = reinterpret_cast<const std::uint8_t*>(PQgetvalue(result_.get(), row, column));
  const int size = PQgetlength(result_.get(), row, column);
  return std::vector<std::uint8_t>(data, data + size);
}

std::int64_t Rows::affected() const {
  // The count is an empty string for commands that have none, which leaves number at 0.
  const char* count = PQcmdTuples(result_.get());
  std::int64_t number = 0;
  std::from_chars(count, count + std::char_traits<char>::length(count), number);
  return number;
}

Result<std::unique_ptr<Connection>> Connection::open(const std::string& conninfo) {
  // A malformed conninfo is the caller's mistake, not an outage.
  char* parse_error = nullptr;
  // Parsing checks the syntax without contacting a server; the parsed options are freed unused.
  PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), &parse_error);
  if (parsed == nullptr) {
    // The text is copied into message before parse_error is freed.
    std::string message = "invalid PostgreSQL connection string: " + first_line(parse_error);
    PQfreemem(parse_error);
    return fail(ErrorKind::InvalidArgument, std::move(message));
  }
  PQconninfoFree(parsed);

  // Ours first, so that anything `conninfo` says overrides them; the
  // timeout keeps a request from hanging on an unreachable host.
  const char* keys[] = {"application_name", "client_encoding", "connect_timeout", "dbname", nullptr};
  const char* values[] = {"gavelry", "UTF8", "10", conninfo.c_str(), nullptr};
  // The 1 (expand_dbname) makes libpq read the dbname value as a whole connection string.
  PGconn* conn = PQconnectdbParams(keys, values, 1);
  if (conn == nullptr) return fail(ErrorKind::System, "cannot allocate a PostgreSQL connection");
  // A failed attempt still returns an object that must be finished, and its message has to be
  // copied before that.
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = "cannot connect to PostgreSQL: " + first_line(PQerrorMessage(conn));
    PQfinish(conn);
    return fail(ErrorKind::Unavailable, std::move(message));
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Connection>(new Connection(conn));
}

Connection::~Connection() { PQfinish(conn_); }

Error Connection::error(const PGresult* result, std::string_view doing) const {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = state ? state : "";
  std::string message = result ? first_line(PQresultErrorMessage(result)) : "";
  if (message.empty()) message = first_line(PQerrorMessage(conn_));
  message = "PostgreSQL failed " + std::string(doing) + ": " + message;
  std::string code = sqlstate.empty() ? "libpq" : "sqlstate " + sqlstate;
  // Tested before transient(), which would claim 53100 through its 53 prefix and report a full
  // disk as Unavailable.
  if (sqlstate == "53100") return Error{ErrorKind::StorageFull, std::move(message), {}, std::move(code)};  // disk_full
  // A lost connection often leaves no SQLSTATE, so broken() is asked as well.
  if (broken() || transient(sqlstate)) return Error{ErrorKind::Unavailable, std::move(message), {}, std::move(code)};
  // Class 23 holds the integrity constraint violations.
  if (sqlstate.starts_with("23")) return Error{ErrorKind::Internal, std::move(message), {}, std::move(code)};
  return Error{ErrorKind::System, std::move(message), {}, std::move(code)};
}

Result<void> Connection::exec(std::string_view sql) {
  // The copy supplies the terminating zero that a string_view does not promise. PQexec accepts
  // several statements in one string and returns the last result, so statements_done_ grows by one
  // per call, not per statement.
  Rows result(PQexec(conn_, std::string(sql).c_str()));
  const ExecStatusType status = PQresultStatus(result.raw());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return fail(error(result.raw(), "a statement"));
  ++statements_done_;
  return {};
}

Result<Rows> Connection::query(const std::string& sql, const Params& params, ResultFormat format) {
  // The SQL text itself is the key, so text that varied from call to call would add a prepared
  // statement each time.
  auto known = statements_.find(sql);
  if (known == statements_.end()) {
    // Entries are not removed, so the size gives a fresh name: g1, g2 and so on. A failed
    // preparation is not stored, and the next call tries again.
    std::string name = "g" + std::to_string(statements_.size() + 1);
    // No parameter types are passed, so the server infers them from the SQL, including casts such
    // as $1::bigint.
    Rows prepared(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
    if (PQresultStatus(prepared.raw()) != PGRES_COMMAND_OK) return fail(error(prepared.raw(), "preparing a statement"));
    known = statements_.emplace(sql, std::move(name)).first;
  }
  const std::vector<const char*> values = params.pointers();
  const std::vector<int> lengths = params.lengths();
  std::vector<int> formats(static_cast<std::size_t>(params.size()), 0);
  // format(i) supplies 0 for the values past the end of formats_, giving libpq a full array.
  for (int i = 0; i < params.size(); ++i) formats[static_cast<std::size_t>(i)] = params.format(i);
  Rows rows(PQexecPrepared(conn_, known->second.c_str(), params.size(), values.data(), lengths.data(),
                           formats.data(), static_cast<int>(format)));
  const ExecStatusType status = PQresultStatus(rows.raw());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return fail(error(rows.raw(), "a query"));
  ++statements_done_;
  return rows;
}

}  // namespace gavelry::store::postgres
