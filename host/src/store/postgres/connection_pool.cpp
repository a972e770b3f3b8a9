#include "store/postgres/connection_pool.hpp"

namespace gavelry::store::postgres {
namespace {

// Idle connections kept open beyond this are closed: each is a server
// process on the database host. Enough for a busy gavelry-server's threads,
// which would otherwise connect anew for most requests.
constexpr std::size_t kMaxIdle = 16;

}  // namespace

ConnectionPool::ConnectionPool(std::string conninfo, std::unique_ptr<Connection> first)
    : conninfo_(std::move(conninfo)) {
  idle_.push_back(std::move(first));
}

ConnectionPool::Lease::~Lease() {
  if (connection_) pool_->give_back(std::move(connection_));
}

Result<ConnectionPool::Lease> ConnectionPool::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Connection> connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection), true);
    }
  }
  // Opened outside the lock: connecting is a round trip or several.
  auto opened = Connection::open(conninfo_);
  if (!opened) return fail(std::move(opened.error()));
  return Lease(*this, std::move(*opened), false);
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection) {
  std::vector<std::unique_ptr<Connection>> dropped;  // closed outside the lock
  std::lock_guard lock(mutex_);
  if (connection->broken()) {
    dropped.swap(idle_);
    return;
  }
  // A connection still inside a transaction would hold its locks: close it.
  if (connection->in_transaction()) return;
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(connection));
}

}  // namespace gavelry::store::postgres
