#include "store/postgres/transaction.hpp"

namespace gavelry::store::postgres {

Result<Transaction> Transaction::write(Connection& connection) {
  auto transaction = plain(connection);
  if (!transaction) return transaction;
  if (auto locked = connection.query("SELECT value FROM store_generation FOR UPDATE"); !locked) {
    return fail(std::move(locked.error()));
  }
  return transaction;
}

Result<Transaction> Transaction::snapshot(Connection& connection) {
  if (auto begun = connection.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !begun) {
    return fail(std::move(begun.error()));
  }
  return Transaction(connection);
}

Result<Transaction> Transaction::plain(Connection& connection) {
  if (auto begun = connection.exec("BEGIN"); !begun) return fail(std::move(begun.error()));
  return Transaction(connection);
}

Transaction::~Transaction() {
  // Nothing to report to: a broken connection has rolled back by itself,
  // and the pool drops a connection still inside a transaction.
  if (open_) (void)connection_->exec("ROLLBACK");
}

Result<void> Transaction::commit() {
  open_ = false;
  return connection_->exec("COMMIT");
}

}  // namespace gavelry::store::postgres
