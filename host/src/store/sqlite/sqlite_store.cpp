#include "store/sqlite/sqlite_store.hpp"

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "store/connection_queries.hpp"
#include "store/store_logic.hpp"
#include "store/sqlite/analytics_queries.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/file_check.hpp"
#include "store/sqlite/group_commit.hpp"
#include "store/sqlite/queries.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using namespace sqlite;  // the connection, its transactions and the queries

using SqliteQueries = ConnectionQueries<Connection>;

// Reads on a pooled connection; writes through the group commit, so writers
// that wait share one fsync.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend(std::string path, std::unique_ptr<Connection> first)
      : path_(path), identity_(file_identity(path)), pool_(std::move(path), std::move(first)) {}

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
    if (auto here = still_in_place(); !here) return here;
    return writes_.run<void>([&](Connection& connection) {
      SqliteQueries queries(connection);
      return work(queries);
    });
  }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  static std::optional<Identity> file_identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
  }

  // A store file removed (its folder with it) or moved away while open stays
  // writable through the open connections, and every write to it would be
  // lost with the last of them: refuse writes instead, as SQLite does for a
  // moved file outside WAL mode.
  Result<void> still_in_place() const {
    if (file_identity(path_) == identity_) return {};
    return fail(Error{ErrorKind::StorageUnusable,
                      "the store's file '" + path_ + "' was moved or removed while Gavelry ran", {},
                      "sqlite " + std::to_string(SQLITE_READONLY_DBMOVED)});
  }

  const std::string path_;
  const std::optional<Identity> identity_;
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
  if (!connection) return fail(sqlite::refusal_at_open(std::move(connection.error()), path));
  // Whose file is it, and is it whole? One that is no database, another
  // program's database, a damaged store or a newer Gavelry's store is refused
  // before anything (the journal mode included) is written to it.
  if (auto inspected = sqlite::inspect_schema(**connection, path); !inspected) {
    return fail(sqlite::refusal_at_open(std::move(inspected.error()), path));
  }
  if (auto whole = sqlite::check_whole(**connection, path); !whole) {
    return fail(sqlite::refusal_at_open(std::move(whole.error()), path));
  }
  if (auto wal = (*connection)->enable_wal(); !wal) return fail(std::move(wal.error()));
  if (auto migrated = sqlite::migrate(**connection, path); !migrated) return fail(std::move(migrated.error()));
  return make_store(std::make_unique<SqliteBackend>(path, std::move(*connection)));
}

}  // namespace gavelry::store
