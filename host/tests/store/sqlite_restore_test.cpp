// Restoring an SQLite store from a backup on real files: the round trip, the
// files it refuses (leaving the store as it was), and another program that
// has the store open.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "../time_zone.hpp"
#include "backup_test_support.hpp"
#include "store/sqlite/backup.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/store_lock.hpp"

namespace gavelry::testing {
namespace {

using store::sqlite::BackupInfo;
using store::sqlite::BackupKind;
using store::sqlite::Restored;

// Takes `a` by value, so the caller's list stays as it was, and sorts the merged copy so that the
// comparison does not depend on which batch a number came from.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

TEST(SqliteRestore, RoundTripDropsLaterLotsAndKeepsThemInTheBeforeRestoreBackup) {
  // The backup names are built from local time, so the zone is pinned: the expected
  // "20261215-100000" below holds on a machine in any zone.
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const auto first = add_lots(path, "First", 3);
  // Taken between the two batches: this backup holds 3 lots, while the store holds 5 by the time
  // it is restored.
  const BackupInfo backup = must(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261215-090000")));
  const auto later = add_lots(path, "Later", 2);

  const Restored restored = must(store::sqlite::restore_backup(path, backup.path, utc("20261215-100000")));
  ASSERT_TRUE(restored.before_restore.has_value());
  EXPECT_EQ(restored.before_restore->name, "gavelry-20261215-100000-before-restore.db");
  EXPECT_EQ(restored.before_restore->kind, BackupKind::BeforeRestore);
  // 3 + 2 = 5: the before-restore backup is a copy of the store as it stood just before the swap,
  // not of the backup that was chosen.
  EXPECT_EQ(restored.before_restore->lots, 5);
  EXPECT_EQ(lot_numbers_in(restored.before_restore->path), joined(first, later));

  EXPECT_EQ(mode_of(path), 0600u);
  {
    // The block closes the store again before the folder is listed; an open WAL store would still
    // have its -wal and -shm files beside it.
    auto store = must(store::open_sqlite_store(path));
    EXPECT_EQ(must(store->list_lots({})).size(), 3u);
  }
  EXPECT_EQ(lot_numbers_in(path), first);
  EXPECT_EQ(integrity_of(path), "ok");
  // The chosen backup is untouched, and nothing temporary is left.
  EXPECT_EQ(lot_numbers_in(backup.path), first);
  // The whole set is compared, so a leftover -wal, -shm or temporary copy fails the test. The lock
  // file is expected to stay.
  EXPECT_EQ(names_in(temp.path()), (std::set<std::string>{"backups", "gavelry.db", "gavelry.db.lock"}));
}

// A program that dies with the store open (after `work`) leaves its last
// commits in the -wal alone.
void die_with_the_store_open(const std::string& path, const std::function<void()>& work) {
  // The work runs in a forked child because only a killed process skips its destructors. A normal
  // close of the last connection would checkpoint the -wal into the store file and delete it.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A failure in the work must not look like the intended death: the child then exits with
    // status 1 instead of by a signal, and the WIFSIGNALED check below reports it. Either way the
    // child never returns into the test runner.
    try {
      work();
    } catch (...) {
      ::_exit(1);
    }
    ::kill(::getpid(), SIGKILL);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed: " << status;
  // The precondition of the tests that call this: without bytes in the -wal they would pass
  // without testing anything.
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

TEST(SqliteRestore, TheCommitsOnlyInTheWalAreKeptBeforeTheSwap) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const auto first = add_lots(path, "First", 3);
  const BackupInfo backup = must(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261215-090000")));
  std::unique_ptr<store::Store> open;  // left open, as a dying program would
  die_with_the_store_open(path, [&] {
    // Assigned to a variable outside the lambda, so the store is still open when the lambda
    // returns and the kill comes. A local would be closed on return. The parent's own `open` stays
    // null, since the child works on its copy of the memory.
    open = must(store::open_sqlite_store(path));
    add_lots(*open, "Unflushed", 4);
  });

  const Restored restored = must(store::sqlite::restore_backup(path, backup.path, utc("20261215-100000")));
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_EQ(integrity_of(path), "ok");
  EXPECT_EQ(lot_numbers_in(path), first);
  ASSERT_TRUE(restored.before_restore.has_value());
  // 3 + 4 = 7: the four lots that were only in the -wal are in the before-restore backup too.
  // Copying the store file alone would have lost them.
  EXPECT_EQ(restored.before_restore->lots, 7);
}

TEST(SqliteRestore, AStaleWalIsNeverReplayedOntoTheRestoredFile) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  make_bulky_store(path, 300);
  const fs::path copy = temp.path() / "copy.db";
  must(store::sqlite::backup_store_to(path, copy));
  // Rewrites of pages that the copy holds too, only in the -wal; then the
  // store file itself is lost, and nothing is left to checkpoint the -wal.
  std::unique_ptr<RawSqlite> open;
  die_with_the_store_open(path, [&] {
    open = std::make_unique<RawSqlite>(path);
    // Rewrites the title of all 300 lots, so any page replayed from this -wal would show up as a
    // title starting with "Stale".
    open->exec("UPDATE lots SET title = 'Stale ' || id");
  });
  // Removes the store file but leaves its -wal under the same name, where SQLite would look for it
  // as soon as a new file appears at this path.
  ASSERT_EQ(::unlink(path.c_str()), 0);

  const Restored restored = must(store::sqlite::restore_backup(path, copy));
  // With the store file gone there was nothing to keep, so the restore makes no before-restore
  // backup.
  EXPECT_FALSE(restored.before_restore.has_value());
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_EQ(integrity_of(path), "ok");
  // Zero stale titles and all 300 lots: the old -wal was out of the way before the restored file
  // was first opened. Frames left in it would pass their own checksums and be applied.
  EXPECT_EQ(RawSqlite(path).text("SELECT count(*) FROM lots WHERE title LIKE 'Stale%'"), "0");
  EXPECT_EQ(RawSqlite(path).text("SELECT count(*) FROM lots"), "300");
}

TEST(SqliteRestore, IntoAMissingStoreMakesNoBeforeRestoreBackup) {
  TempDir temp;
  // The source is a plain store in another folder, not a file from a backups folder; restoring
  // accepts it just the same.
  const std::string source = (temp.path() / "old" / "gavelry.db").string();
  const auto lots = add_lots(source, "Lot", 2);
  const std::string path = (temp.path() / "gavelry.db").string();

  const Restored restored = must(store::sqlite::restore_backup(path, source));
  EXPECT_FALSE(restored.before_restore.has_value());
  EXPECT_EQ(lot_numbers_in(path), lots);
  EXPECT_FALSE(fs::exists(temp.path() / "backups"));
}

TEST(SqliteRestore, OfTheStoreOntoItselfOrOfNothingIsRefused) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Lot", 1);
  // Read after the store is closed, so these bytes are the complete store and can be compared
  // directly after the refusals.
  const std::string before = read_file(path);
  must_fail(store::sqlite::restore_backup(path, path), ErrorKind::InvalidArgument);
  must_fail(store::sqlite::restore_backup(path, temp.path() / "missing.db"), ErrorKind::NotFound);
  must_fail(store::sqlite::restore_backup(path, temp.path()), ErrorKind::InvalidArgument);
  // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on
  // failure.
  EXPECT_TRUE(read_file(path) == before);
  EXPECT_FALSE(fs::exists(temp.path() / "backups"));
}

// A damaged store cannot be kept in a checked backup: its bytes are kept
// beside it instead, and the restore that the open refusal proposes goes ahead.
TEST(SqliteRestore, OverADamagedStoreKeepsItsBytesAsideAndGoesAhead) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  make_bulky_store(path, 400);
  const fs::path copy = temp.path() / "copy.db";
  must(store::sqlite::backup_store_to(path, copy));
  damage_a_page(path);
  // Read after the damage is done: what must be kept aside is the damaged content, not the good
  // one from before.
  const std::string damaged = read_file(path);

  const auto restored = must(store::sqlite::restore_backup(path, copy));
  // The two results exclude each other here: no before-restore backup, because the damaged store
  // cannot pass its check, but a raw copy whose path starts with the store's own.
  EXPECT_FALSE(restored.before_restore.has_value());
  ASSERT_TRUE(restored.damaged_kept.has_value());
  EXPECT_TRUE(restored.damaged_kept->string().starts_with(path + ".damaged-")) << restored.damaged_kept->string();
  EXPECT_TRUE(read_file(*restored.damaged_kept) == damaged) << "kept byte for byte";
  EXPECT_EQ(integrity_of(path), "ok");
  EXPECT_EQ(RawSqlite(path).text("SELECT count(*) FROM lots"), "400");
}

// ---- refusals ----------------------------------------------------------------------

struct RefusedCase {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  std::string name;
  std::function<fs::path(const fs::path& folder)> make;  // writes the file to restore
  // Text that the error message must contain.
  std::string says;
};

std::vector<RefusedCase> refused_cases() {
  // One above the newest schema this program knows: the smallest version that must be refused.
  const std::string newer = std::to_string(store::sqlite::current_schema_version() + 1);
  return {
      {"text_file",
       [](const fs::path& folder) {
         write_file(folder / "notes.txt", "Sunday: list the lamps.\n" + std::string(2000, 'x'));
         return folder / "notes.txt";
       },
       "is not an SQLite database"},
      {"file_of_zeros",
       [](const fs::path& folder) {
         write_file(folder / "zeros.db", std::string(16384, '\0'));
         return folder / "zeros.db";
       },
       "is not an SQLite database"},
      {"json_named_db",
       [](const fs::path& folder) {
         write_file(folder / "x.db", R"({"lots": [{"title": "Lamp", "startingPrice": 1000}]})");
         return folder / "x.db";
       },
       "is not an SQLite database"},
      {"empty_file",
       [](const fs::path& folder) {
         // SQLite takes an empty file for a valid database without tables, so the refusal is that
         // it belongs to another program, not that it is no database.
         write_file(folder / "empty.db", "");
         return folder / "empty.db";
       },
       "another program"},
      {"another_programs_database",
       [](const fs::path& folder) {
         RawSqlite(folder.string() + "/contacts.db")
             .exec("CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ann');");
         return folder / "contacts.db";
       },
       "another program"},
      {"lots_table_of_another_program",
       [](const fs::path& folder) {
         // A table called lots is not enough to pass for a store: its columns differ and the
         // schema version is 0.
         RawSqlite(folder.string() + "/parking.db").exec("CREATE TABLE lots (space INTEGER); PRAGMA user_version = 0;");
         return folder / "parking.db";
       },
       "another program"},
      {"versioned_without_lots",
       [](const fs::path& folder) {
         // The other way round: a plausible schema version, but no lots table.
         RawSqlite(folder.string() + "/versioned.db").exec("CREATE TABLE things (x); PRAGMA user_version = 2;");
         return folder / "versioned.db";
       },
       "another program"},
      {"store_of_schema_99",
       [](const fs::path& folder) {
         // A real store with only its version raised, so nothing but the version can be the reason
         // for the refusal.
         const std::string file = (folder / "future.db").string();
         add_lots(file, "Future", 2);
         RawSqlite(file).exec("PRAGMA user_version = 99");
         return fs::path(file);
       },
       "newer Gavelry (schema 99"},
      {"store_one_schema_ahead",
       [newer](const fs::path& folder) {
         // The lambda captures `newer` by value because it runs long after refused_cases() has
         // returned.
         const std::string file = (folder / "next.db").string();
         add_lots(file, "Next", 1);
         RawSqlite(file).exec("PRAGMA user_version = " + newer);
         return fs::path(file);
       },
       "newer Gavelry (schema " + newer},
      {"damaged_store",
       [](const fs::path& folder) {
         const std::string file = (folder / "damaged.db").string();
         make_bulky_store(file, 400);
         damage_a_page(file);
         return fs::path(file);
       },
       "is damaged"},
  };
}

class SqliteRestoreRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SqliteRestoreRefused, LeavesTheStoreByteForByteAndMakesNoBackup) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const auto lots = add_lots(path, "Mine", 3);
  // The chosen file gets its own folder, so that files made while preparing it cannot be mistaken
  // for something the restore left beside the store.
  fs::create_directory(temp.path() / "elsewhere");
  const fs::path chosen = GetParam().make(temp.path() / "elsewhere");
  const std::string store_before = read_file(path);
  const std::string chosen_before = read_file(chosen);

  const Error error = must_fail(store::sqlite::restore_backup(path, chosen), ErrorKind::Unsupported);
  // The message must give the reason, name the refused file and fit on one line.
  EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
  EXPECT_NE(error.message.find(chosen.filename().string()), std::string::npos) << error.message;
  EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;

  EXPECT_TRUE(read_file(path) == store_before) << "the store changed";
  EXPECT_TRUE(read_file(chosen) == chosen_before) << "the refused file changed";
  // The chosen file is checked before the before-restore backup is made, so a refusal leaves no
  // backups folder behind.
  EXPECT_FALSE(fs::exists(temp.path() / "backups"));
  EXPECT_EQ(lot_numbers_in(path), lots);
}

INSTANTIATE_TEST_SUITE_P(Table, SqliteRestoreRefused, ::testing::ValuesIn(refused_cases()),
                         [](const auto& info) { return info.param.name; });

// ---- another program has the store open ------------------------------------------------

TEST(SqliteRestoreLocked, IsRefusedWhileThisProcessHoldsASecondStoreLock) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Mine", 2);
  const BackupInfo backup = must(store::sqlite::make_backup(path, BackupKind::Manual));
  // Makes the store differ from the backup: 3 lots against 2, so a restore that went ahead despite
  // the lock would show.
  add_lots(path, "Later", 1);
  const std::string before = read_file(path);
  const auto listed = must(store::sqlite::list_backups(path)).backups.size();
  {
    // A shared lock, as a program with the store open holds it, is enough to block the restore,
    // even from within the same process. It is released at the end of this block.
    auto open_elsewhere = must(store::sqlite::StoreLock::acquire(path, store::sqlite::LockMode::Shared));
    const Error error = must_fail(store::sqlite::restore_backup(path, backup.path), ErrorKind::Conflict);
    EXPECT_EQ(error.message, "another program has the store open");
    EXPECT_TRUE(read_file(path) == before);
    // No before-restore backup was added: the lock is tried before anything is written.
    EXPECT_EQ(must(store::sqlite::list_backups(path)).backups.size(), listed);
  }
  must(store::sqlite::restore_backup(path, backup.path));
  EXPECT_EQ(lot_numbers_in(path).size(), 2u);
}

TEST(SqliteRestoreLocked, IsRefusedWhileAnotherProcessHasTheStoreOpen) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Mine", 2);
  const BackupInfo backup = must(store::sqlite::make_backup(path, BackupKind::Manual));
  const std::string before = read_file(path);

  // Two pipes keep the processes in step: the child reports on `ready` that it holds the store,
  // then waits on `release` until the parent has made its checks.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Another program: holds the store's lock while it has the store open.
    auto lock = store::sqlite::StoreLock::acquire(path, store::sqlite::LockMode::Shared);
    auto store = store::open_sqlite_store(path);
    const char byte = lock && store ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    char ignored = 0;
    (void)!::read(release[0], &ignored, 1);
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has the lock and the store open; without this wait the restore could
  // run first and succeed.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  const Error error = must_fail(store::sqlite::restore_backup(path, backup.path), ErrorKind::Conflict);
  EXPECT_EQ(error.message, "another program has the store open");
  EXPECT_TRUE(read_file(path) == before);

  (void)!::write(release[1], "x", 1);
  int status = -1;
  // Once the child has been waited for, the system has dropped its lock, so the restore below can
  // no longer meet a conflict.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  must(store::sqlite::restore_backup(path, backup.path));
}

}  // namespace
}  // namespace gavelry::testing
