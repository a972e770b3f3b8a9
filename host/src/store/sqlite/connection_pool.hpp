#pragma once
// Connections to one store file, shared by the threads that call the store:
// a thread borrows an idle connection (or a new one when none is idle) for
// one store call and gives it back. So there are as many connections as
// threads calling at once, and no more than a few stay open when idle.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

class ConnectionPool {
 public:
  // `first` is an open, configured connection to `path`.
  ConnectionPool(std::string path, std::unique_ptr<Connection> first);

  // A borrowed connection, returned to the pool when the lease ends.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  Result<Lease> acquire();

  // Closes every idle connection and keeps `first` (when given) instead: the
  // file under the store's name is being replaced. No lease may be out
  // meanwhile.
  void reset(std::unique_ptr<Connection> first);

 private:
  void give_back(std::unique_ptr<Connection> connection);

  const std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace gavelry::store::sqlite
