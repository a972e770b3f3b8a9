#include "store/postgres/postgres_store.hpp"

#include <utility>

#include "store/connection_queries.hpp"
#include "store/store_logic.hpp"
#include "store/postgres/analytics_queries.hpp"
#include "store/postgres/connection.hpp"
#include "store/postgres/connection_pool.hpp"
#include "store/postgres/queries.hpp"
#include "store/postgres/schema.hpp"
#include "store/postgres/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using namespace postgres;  // the connection, its transactions and the queries

using PostgresQueries = ConnectionQueries<Connection>;

// Every unit on a pooled connection: writes in a transaction that locks the
// rows it changes, several reads in one REPEATABLE READ snapshot.
class PostgresBackend final : public Backend {
 public:
  PostgresBackend(std::string conninfo, std::unique_ptr<Connection> first)
      : pool_(std::move(conninfo), std::move(first)) {}

  std::string_view kind() const override { return "postgresql"; }

  Result<void> read(Reading reading, const Work& work) override {
    return with_connection([&](Connection& connection) -> Result<void> {
      PostgresQueries queries(connection);
      if (reading == Reading::OneStatement) return work(queries);
      auto transaction = Transaction::snapshot(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      if (auto done = work(queries); !done) return done;
      return transaction->commit();
    });
  }

  Result<void> write(const Work& work) override {
    return with_connection([&](Connection& connection) -> Result<void> {
      auto transaction = Transaction::write(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      PostgresQueries queries(connection);
      if (auto done = work(queries); !done) return done;  // rolled back: nothing of it written
      return transaction->commit();
    });
  }

 private:
  // Runs `unit` on a connection borrowed for this call. When a connection
  // that sat idle in the pool turns out to have lost its server before any
  // statement of `unit` went through (the first is always BEGIN or a lone
  // read), `unit` runs once more on a new connection: nothing was done yet.
  template <class Unit>
  Result<void> with_connection(Unit&& unit) {
    for (int attempt = 0;; ++attempt) {
      auto lease = pool_.acquire();
      if (!lease) return fail(std::move(lease.error()));
      const std::uint64_t before = (*lease)->statements_done();
      auto result = unit(**lease);
      if (result || attempt > 0 || !lease->reused() || !(*lease)->broken() ||
          (*lease)->statements_done() != before) {
        return result;
      }
    }
  }

  ConnectionPool pool_;
};

}  // namespace

bool names_postgres_store(std::string_view data) {
  if (data.starts_with("postgresql://") || data.starts_with("postgres://")) return true;
  // A path that names a file by where it starts stays a file, '=' or not.
  if (data.starts_with('/') || data.starts_with('.') || data.starts_with('~')) return false;
  return data.find('=') != std::string_view::npos;
}

Result<std::unique_ptr<Store>> open_postgres_store(const std::string& conninfo) {
  auto connection = Connection::open(conninfo);
  if (!connection) return fail(std::move(connection.error()));
  if (auto migrated = postgres::migrate(**connection); !migrated) return fail(std::move(migrated.error()));
  return make_store(std::make_unique<PostgresBackend>(conninfo, std::move(*connection)));
}

}  // namespace gavelry::store
