#include "store/postgres/postgres_store.hpp"

#include <utility>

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

// The statements on one borrowed connection.
class PostgresQueries final : public Queries {
 public:
  explicit PostgresQueries(Connection& connection) : c_(connection) {}

  Result<int> schema_version() override { return read_schema_version(c_); }
  Result<std::int64_t> generation() override { return read_generation(c_); }
  Result<Lot> find_lot(RecordId id) override { return postgres::find_lot(c_, id); }
  // SELECT ... FOR UPDATE: the row stays locked until the transaction ends.
  Result<Lot> lock_lot(RecordId id) override { return postgres::find_lot(c_, id, true); }
  Result<bool> lot_exists(RecordId id) override { return postgres::lot_exists(c_, id); }
  Result<std::vector<Lot>> select_lots(const LotFilter& filter) override { return postgres::select_lots(c_, filter); }
  Result<std::vector<Bid>> select_bids(std::optional<RecordId> lot_id, const Page& page) override {
    return postgres::select_bids(c_, lot_id, page);
  }
  Result<std::int64_t> next_sequence(std::string_view day) override { return postgres::next_sequence(c_, day); }
  Result<RecordId> insert_lot(const Lot& lot) override { return postgres::insert_lot(c_, lot); }
  Result<void> write_lot(const Lot& lot) override { return postgres::write_lot(c_, lot); }
  Result<bool> delete_lot_row(RecordId id) override { return postgres::delete_lot_row(c_, id); }
  Result<RecordId> insert_bid(const Bid& bid) override { return postgres::insert_bid(c_, bid); }
  Result<void> read_kept_figures(Stats& stats) override { return postgres::read_kept_figures(c_, stats); }
  Result<std::int64_t> count_lots_created(DayWindow window) override {
    return postgres::count_lots_created(c_, window);
  }
  Result<std::int64_t> count_bids_placed(DayWindow window) override {
    return postgres::count_bids_placed(c_, window);
  }
  Result<void> sum_period(Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) override {
    return postgres::sum_period(c_, span, totals, platforms);
  }
  Result<Cents> sum_revenue(Span span) override { return postgres::sum_revenue(c_, span); }

 private:
  Connection& c_;
};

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
