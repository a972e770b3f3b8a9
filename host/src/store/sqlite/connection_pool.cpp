#include "store/sqlite/connection_pool.hpp"

namespace gavelry::store::sqlite {
namespace {

// Idle connections kept open beyond this are closed: each holds a file
// descriptor, a page cache and its prepared statements.
constexpr std::size_t kMaxIdle = 8;

}  // namespace

ConnectionPool::ConnectionPool(std::string path, std::unique_ptr<Connection> first) : path_(std::move(path)) {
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
      return Lease(*this, std::move(connection));
    }
  }
  // Opened outside the lock: opening touches the file and may wait.
  auto opened = Connection::open(path_);
  if (!opened) return fail(std::move(opened.error()));
  if (auto wal = (*opened)->enable_wal(); !wal) return fail(std::move(wal.error()));
  return Lease(*this, std::move(*opened));
}

void ConnectionPool::reset(std::unique_ptr<Connection> first) {
  std::lock_guard lock(mutex_);
  idle_.clear();
  if (first) idle_.push_back(std::move(first));
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection) {
  // A connection still inside a transaction would hold its locks: close it.
  if (connection->in_transaction()) return;
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(connection));
}

}  // namespace gavelry::store::sqlite
