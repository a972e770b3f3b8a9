#pragma once
// A transaction on one connection, rolled back unless committed. Writes run
// at READ COMMITTED and take their row locks explicitly; reads of several
// statements share one REPEATABLE READ snapshot, so their figures agree.

#include "core/result.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

class Transaction {
 public:
  // Every write first locks the store's generation row, which every write
  // changes anyway: writers queue there, before any other lock, so two of
  // them never hold rows the other waits for.
  static Result<Transaction> write(Connection& connection);
  static Result<Transaction> snapshot(Connection& connection);
  // A bare BEGIN: for the schema steps, which take their own lock.
  static Result<Transaction> plain(Connection& connection);

  Transaction(Transaction&& other) noexcept : connection_(other.connection_), open_(other.open_) { other.open_ = false; }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  // Returns once the server has made the transaction durable.
  Result<void> commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}

  Connection* connection_;
  bool open_ = true;
};

}  // namespace gavelry::store::postgres
