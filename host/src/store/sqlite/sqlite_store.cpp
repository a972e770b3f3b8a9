#include "store/sqlite/sqlite_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <type_traits>
#include <utility>

#include "store/connection_queries.hpp"
#include "store/store_logic.hpp"
#include "store/sqlite/analytics_queries.hpp"
#include "store/sqlite/backup.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/file_check.hpp"
#include "store/sqlite/group_commit.hpp"
#include "store/sqlite/queries.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/store_lock.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using namespace sqlite;  // the connection, its transactions and the queries

using SqliteQueries = ConnectionQueries<Connection>;

// A checked connection to the store file: its owner, wholeness and schema
// checked before anything is written, then in WAL mode and up to date.
Result<std::unique_ptr<Connection>> open_checked(const std::string& path) {
  auto connection = Connection::open(path);
  if (!connection) return fail(refusal_at_open(std::move(connection.error()), path));
  // Whose file is it, and is it whole? One that is no database, another
  // program's database, a damaged store or a newer Gavelry's store is refused
  // before anything (the journal mode included) is written to it.
  if (auto inspected = inspect_schema(**connection, path); !inspected) {
    return fail(refusal_at_open(std::move(inspected.error()), path));
  }
  if (auto whole = check_whole(**connection, path); !whole) return fail(refusal_at_open(std::move(whole.error()), path));
  if (auto wal = (*connection)->enable_wal(); !wal) return fail(std::move(wal.error()));
  if (auto migrated = migrate(**connection, path); !migrated) return fail(std::move(migrated.error()));
  return connection;
}

// A backup as the API lists it: the local time its name carries read in `zone`.
BackupEntry entry_of(const BackupInfo& info, const domain::LocalTime& zone) {
  const TimeMs created = static_cast<TimeMs>(zone.instant(info.time).time_since_epoch().count()) * 1000;
  return BackupEntry{info.name, created, std::string(domain::to_string(info.kind)),
                     static_cast<std::uint64_t>(info.bytes), info.lots};
}

// Reads on a pooled connection; writes through the group commit, so writers
// that wait share one fsync. The store's lock is held shared while the store
// is open, so a restore by another program is refused; a restore from here
// waits for the units under way, closes every connection, swaps the file in
// and opens it again.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend(std::string path, StoreLock lock, std::unique_ptr<Connection> first, const domain::LocalTime& zone)
      : path_(path),
        zone_(zone),
        lock_(std::move(lock)),
        identity_(file_identity(path)),
        pool_(std::move(path), std::move(first)) {}

  std::string_view kind() const override { return "sqlite"; }

  Result<void> read(Reading reading, const Work& work) override {
    std::shared_lock open(swap_);
    if (unusable_) return fail(*unusable_);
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
    std::shared_lock open(swap_);
    if (unusable_) return fail(*unusable_);
    if (auto here = still_in_place(); !here) return here;
    return writes_.run<void>([&](Connection& connection) {
      SqliteQueries queries(connection);
      return work(queries);
    });
  }

  Result<BackupList> list_backups() override {
    auto listing = sqlite::list_backups(path_);
    if (!listing) return fail(std::move(listing.error()));
    BackupList out{true, backup_folder(path_).string(), {}, static_cast<std::uint64_t>(listing->total_bytes)};
    for (const BackupInfo& info : listing->backups) out.backups.push_back(entry_of(info, zone_));
    return out;
  }

  Result<BackupEntry> back_up_now() override {
    auto made = make_backup(path_, domain::BackupKind::Manual, BackupClock::now(), zone_);
    if (!made) return fail(std::move(made.error()));
    return entry_of(*made, zone_);
  }

  Result<RestoreOutcome> restore_backup(std::string_view name) override {
    // Only a name this store's backups are made under, in its own folder:
    // never a path. Whether the file is a whole store the restore checks.
    const std::string stem = std::filesystem::path(path_).stem().string();
    const std::filesystem::path chosen = backup_folder(path_) / std::string(name);
    std::error_code missing;
    if (!domain::parse_backup_file_name(stem, name) || !std::filesystem::is_regular_file(chosen, missing)) {
      return fail(ErrorKind::NotFound, "there is no backup named '" + std::string(name) + "'");
    }

    std::unique_lock swapping(swap_);  // every unit under way ends first; new ones wait
    if (unusable_) return fail(*unusable_);
    auto generation = with_connection([](Connection& c) { return read_generation(c); });
    pool_.reset(nullptr);
    lock_.reset();  // our own shared lock would refuse the restore's exclusive one
    auto restored = sqlite::restore_backup(path_, chosen, BackupClock::now(), zone_);
    if (auto reopened = reopen(generation ? *generation : 0); !reopened) {
      unusable_ = reopened.error();
      return fail(std::move(reopened.error()));
    }
    if (!restored) return fail(std::move(restored.error()));
    RestoreOutcome outcome{std::string(name), std::nullopt};
    if (restored->before_restore) outcome.saved_as = entry_of(*restored->before_restore, zone_);
    return outcome;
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

  template <class Work>
  std::invoke_result_t<Work, Connection&> with_connection(Work&& work) {
    auto lease = pool_.acquire();
    if (!lease) return fail(std::move(lease.error()));
    return work(**lease);
  }

  // The store opened again after a restore (or its refusal): lock, checks,
  // and a generation past every one this process has seen, so no answer kept
  // from the old file is taken for one of the new.
  Result<void> reopen(std::int64_t generation_before) {
    auto locked = StoreLock::acquire(path_, LockMode::Shared);
    if (!locked) return fail(std::move(locked.error()));
    lock_.emplace(std::move(*locked));
    auto first = open_checked(path_);
    if (!first) return fail(std::move(first.error()));
    auto transaction = Transaction::write(**first);
    if (!transaction) return fail(std::move(transaction.error()));
    auto bump = (*first)->prepare("UPDATE store_generation SET value = max(value, ?1 + 1)");
    if (!bump) return fail(std::move(bump.error()));
    bump->bind(1, generation_before);
    if (auto bumped = bump->run(); !bumped) return bumped;
    if (auto committed = transaction->commit(); !committed) return committed;
    identity_ = file_identity(path_);
    pool_.reset(std::move(*first));
    return {};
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
  const domain::LocalTime& zone_;
  std::optional<StoreLock> lock_;
  std::optional<Identity> identity_;
  std::shared_mutex swap_;             // shared by every unit; a restore holds it alone
  std::optional<Error> unusable_;      // set when a restore could not open the store again
  ConnectionPool pool_;
  GroupCommit writes_{pool_};
};

}  // namespace

Result<std::unique_ptr<Store>> open_sqlite_store(const std::string& path, const domain::LocalTime& zone) {
  if (sqlite3_threadsafe() == 0) {
    return fail(ErrorKind::Unsupported, "the system's SQLite library was built without thread support");
  }
  if (sqlite3_libversion_number() < 3035000) {
    return fail(ErrorKind::Unsupported, std::string("the system's SQLite ") + sqlite3_libversion() +
                                            " is too old; Gavelry needs 3.35 or newer");
  }
  if (auto prepared = sqlite::prepare_database_file(path); !prepared) return fail(std::move(prepared.error()));

  // Held while the store is open: a restore elsewhere waits for no one.
  auto locked = StoreLock::acquire(path, LockMode::Shared);
  if (!locked) return fail(std::move(locked.error()));
  auto first = open_checked(path);
  if (!first) return fail(std::move(first.error()));
  return make_store(std::make_unique<SqliteBackend>(path, std::move(*locked), std::move(*first), zone));
}

}  // namespace gavelry::store
