/*
 * Opens a transaction as an object and ends it through commit(), or with a ROLLBACK if the object
 * goes while still holding it.
 */
#include "store/sqlite/transaction.hpp"

namespace gavelry::store::sqlite {

Result<Transaction> Transaction::write(Connection& connection) {
  if (auto begun = connection.exec("BEGIN IMMEDIATE"); !begun) return fail(std::move(begun.error()));
  return Transaction(connection);
}

Result<Transaction> Transaction::read(Connection& connection) {
  if (auto begun = connection.exec("BEGIN DEFERRED"); !begun) return fail(std::move(begun.error()));
  return Transaction(connection);
}

Transaction::~Transaction() {
  if (connection_ != nullptr && connection_->in_transaction()) (void)connection_->exec("ROLLBACK");
}

Result<void> Transaction::commit() {
  Connection* connection = std::exchange(connection_, nullptr);
  if (connection == nullptr) return fail(ErrorKind::Internal, "the transaction has already ended");
  auto committed = connection->exec("COMMIT");
  // A COMMIT refused as busy leaves SQLite's transaction open, and the destructor no longer has
  // the connection, so the rollback happens here.
  if (!committed && connection->in_transaction()) (void)connection->exec("ROLLBACK");
  return committed;
}

}  // namespace gavelry::store::sqlite
