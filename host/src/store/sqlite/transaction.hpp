#pragma once
// One transaction on a connection, rolled back unless committed. Writers
// begin IMMEDIATE: they take the write lock up front (waiting out other
// writers through the busy timeout) rather than failing halfway when a read
// turns into a write.

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

class Transaction {
 public:
  static Result<Transaction> write(Connection& connection);
  static Result<Transaction> read(Connection& connection);

  Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  // Durable once this returns (synchronous = FULL).
  Result<void> commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Connection* connection_;  // null once committed or rolled back
};

}  // namespace gavelry::store::sqlite
