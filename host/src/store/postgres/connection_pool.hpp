#pragma once
// Connections to one database, shared by the threads that call the store: a
// thread borrows an idle connection (or opens one when none is idle) for one
// store call and gives it back, so there are as many connections as threads
// calling at once. A connection that broke is dropped, and with it every idle
// one, which most likely lost the same server: the next call connects anew.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

class ConnectionPool {
 public:
  // `first` is an open connection made with `conninfo`.
  ConnectionPool(std::string conninfo, std::unique_ptr<Connection> first);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection, bool reused)
        : pool_(&pool), connection_(std::move(connection)), reused_(reused) {}
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    // Whether the connection had served an earlier call (and so may have
    // lost its server while idle).
    bool reused() const { return reused_; }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
    bool reused_;
  };

  Result<Lease> acquire();

 private:
  void give_back(std::unique_ptr<Connection> connection);

  const std::string conninfo_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace gavelry::store::postgres
