#include "store/sqlite/sqlite_store.hpp"

#include <utility>

#include "store/store_logic.hpp"
#include "store/sqlite/analytics_queries.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/group_commit.hpp"
#include "store/sqlite/queries.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using namespace sqlite;  // the connection, its transactions and the queries

// The statements on one borrowed connection.
class SqliteQueries final : public Queries {
 public:
  explicit SqliteQueries(Connection& connection) : c_(connection) {}

  Result<int> schema_version() override { return read_schema_version(c_); }
  Result<std::int64_t> generation() override { return read_generation(c_); }
  Result<Lot> find_lot(RecordId id) override { return sqlite::find_lot(c_, id); }
  // A write unit holds the file's one write lock: no other writer can come
  // between the read and the write.
  Result<Lot> lock_lot(RecordId id) override { return sqlite::find_lot(c_, id); }
  Result<bool> lot_exists(RecordId id) override { return sqlite::lot_exists(c_, id); }
  Result<std::vector<Lot>> select_lots(const LotFilter& filter) override { return sqlite::select_lots(c_, filter); }
  Result<std::vector<Bid>> select_bids(std::optional<RecordId> lot_id, const Page& page) override {
    return sqlite::select_bids(c_, lot_id, page);
  }
  Result<std::int64_t> next_sequence(std::string_view day) override { return sqlite::next_sequence(c_, day); }
  Result<RecordId> insert_lot(const Lot& lot) override { return sqlite::insert_lot(c_, lot); }
  Result<void> write_lot(const Lot& lot) override { return sqlite::write_lot(c_, lot); }
  Result<bool> delete_lot_row(RecordId id) override { return sqlite::delete_lot_row(c_, id); }
  Result<RecordId> insert_bid(const Bid& bid) override { return sqlite::insert_bid(c_, bid); }
  Result<void> read_kept_figures(Stats& stats) override { return sqlite::read_kept_figures(c_, stats); }
  Result<std::int64_t> count_lots_created(DayWindow window) override {
    return sqlite::count_lots_created(c_, window);
  }
  Result<std::int64_t> count_bids_placed(DayWindow window) override { return sqlite::count_bids_placed(c_, window); }
  Result<void> sum_period(Span span, PeriodTotals& totals, PlatformTotalsArray& platforms) override {
    return sqlite::sum_period(c_, span, totals, platforms);
  }
  Result<Cents> sum_revenue(Span span) override { return sqlite::sum_revenue(c_, span); }

 private:
  Connection& c_;
};

// Reads on a pooled connection; writes through the group commit, so writers
// that wait share one fsync.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend(std::string path, std::unique_ptr<Connection> first) : pool_(std::move(path), std::move(first)) {}

  std::string_view kind() const override { return "sqlite"; }

  Result<void> read(Reading reading, const Work& work) override {
    auto lease = pool_.acquire();
    if (!lease) return fail(std::move(lease.error()));
    SqliteQueries queries(**lease);
    if (reading == Reading::OneStatement) return work(queries);
    auto transaction = Transaction::read(**lease);
    if (!transaction) return fail(std::move(transaction.error()));
    if (auto done = work(queries); !done) return done;
    return transaction->commit();
  }

  Result<void> write(const Work& work) override {
    return writes_.run<void>([&](Connection& connection) {
      SqliteQueries queries(connection);
      return work(queries);
    });
  }

 private:
  ConnectionPool pool_;
  GroupCommit writes_{pool_};
};

}  // namespace

Result<std::unique_ptr<Store>> open_sqlite_store(const std::string& path) {
  if (sqlite3_threadsafe() == 0) {
    return fail(ErrorKind::Unsupported, "the system's SQLite library was built without thread support");
  }
  if (sqlite3_libversion_number() < 3035000) {
    return fail(ErrorKind::Unsupported, std::string("the system's SQLite ") + sqlite3_libversion() +
                                            " is too old; Gavelry needs 3.35 or newer");
  }
  if (auto prepared = sqlite::prepare_database_file(path); !prepared) return fail(std::move(prepared.error()));

  auto connection = Connection::open(path);
  if (!connection) return fail(std::move(connection.error()));
  // Whose file is it? One that is no database, another program's database or
  // a newer Gavelry's store is refused before anything (the journal mode
  // included) is written to it.
  if (auto inspected = sqlite::inspect_schema(**connection, path); !inspected) {
    return fail(std::move(inspected.error()));
  }
  if (auto wal = (*connection)->enable_wal(); !wal) return fail(std::move(wal.error()));
  if (auto migrated = sqlite::migrate(**connection, path); !migrated) return fail(std::move(migrated.error()));
  return make_store(std::make_unique<SqliteBackend>(path, std::move(*connection)));
}

}  // namespace gavelry::store
