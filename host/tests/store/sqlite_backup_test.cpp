// Backups of an SQLite store on real files: names, modes, the folder's
// listing, pruning and the daily run, copies taken while writers go on, and
// a backup killed at any moment.

#include "store/sqlite/backup.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "../time_zone.hpp"
#include "backup_test_support.hpp"
#include "store/sqlite/store_lock.hpp"

namespace gavelry::testing {
namespace {

using store::sqlite::BackupInfo;
using store::sqlite::BackupKind;
using store::sqlite::DailyBackup;

// Keeps the order of the listing, so comparing the result checks the order as well as the names.
std::vector<std::string> names_of(const std::vector<BackupInfo>& backups) {
  std::vector<std::string> names;
  for (const auto& backup : backups) names.push_back(backup.name);
  return names;
}

// ---- names, places and modes ----------------------------------------------------

TEST(SqliteBackup, IsNamedInLocalTimeInAPrivateFolderBesideTheStore) {
  TimeZone eastern("EST5");  // five hours behind UTC, no daylight saving
  Umask permissive(0);       // the modes must not depend on the caller's umask
  TempDir temp;
  const std::string path = (temp.path() / "shop.db").string();
  const auto numbers = add_lots(path, "Lamp", 3);

  // 03:30 UTC on the 16th is 22:30 on the 15th five hours behind, so the date in the name moves
  // back along with the time.
  const BackupInfo made = must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261216-033000")));
  EXPECT_EQ(made.path, temp.path() / "backups" / "shop-20261215-223000.db");
  EXPECT_EQ(made.name, "shop-20261215-223000.db");
  EXPECT_EQ(made.kind, BackupKind::Automatic);
  EXPECT_EQ(made.lots, 3);
  EXPECT_EQ(made.bytes, fs::file_size(made.path));
  EXPECT_EQ(mode_of(temp.path() / "backups"), 0700u);
  EXPECT_EQ(mode_of(made.path), 0600u);
  EXPECT_EQ(mode_of(temp.path() / "backups" / ".lock"), 0600u);

  EXPECT_EQ(integrity_of(made.path), "ok");
  EXPECT_EQ(lot_numbers_in(made.path), numbers);
  // A single file: readable where no -wal or -shm may be made.
  EXPECT_EQ(RawSqlite(made.path.string()).text("PRAGMA journal_mode"), "delete");
  must(store::sqlite::list_backups(path));
  // Listing opens the backup to count its lots, so the folder is checked again afterwards for side
  // files that reading could have left.
  EXPECT_EQ(names_in(temp.path() / "backups"), (std::set<std::string>{".lock", "shop-20261215-223000.db"}));
}

TEST(SqliteBackup, IsNamedDueAndListedInTheZoneGivenWhateverTheMachinesIs) {
  TimeZone eastern("EST5");
  // The machine's zone and the zone passed in lie 14 hours apart. A name made in the machine's
  // zone would be shop-20261215-173000.db, so a mix-up shows in both date and time.
  const TestZone ahead(std::chrono::hours{9});
  TempDir temp;
  const std::string path = (temp.path() / "shop.db").string();
  add_lots(path, "Lamp", 1);

  const auto at = utc("20261215-223000");  // 07:30 on the 16th there
  const BackupInfo made = must(store::sqlite::make_backup(path, BackupKind::Automatic, at, ahead));
  EXPECT_EQ(made.name, "shop-20261216-073000.db");
  // Midnight there is 15:00 UTC. 14:59:59 is still the backup's own day, and one second later the
  // 17th begins and a new backup is due.
  EXPECT_FALSE(must(store::sqlite::backup_due(path, utc("20261216-145959"), ahead)));  // still the 16th there
  EXPECT_TRUE(must(store::sqlite::backup_due(path, utc("20261216-150000"), ahead)));

  auto store = must(store::open_sqlite_store(path, ahead));
  const auto listed = must(store->list_backups());
  ASSERT_EQ(listed.backups.size(), 1u);
  // The name carries the local reading, while created_at must be the instant itself in
  // milliseconds since the epoch: 22:30 UTC on the 15th, not 07:30 on the 16th.
  EXPECT_EQ(listed.backups[0].name, made.name);
  EXPECT_EQ(listed.backups[0].created_at,
            std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

TEST(SqliteBackup, KindsAreMarkedInTheNameAndOneSecondNeverOverwrites) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Chair", 1);
  const auto now = utc("20261215-223000");

  std::vector<std::string> names;
  std::vector<std::string> contents;
  // Every copy is made for the same second, so the names can differ only by their kind and their
  // sequence number. The kinds are interleaved to show that each has a count of its own.
  for (BackupKind kind : {BackupKind::Automatic, BackupKind::Automatic, BackupKind::Manual, BackupKind::Automatic,
                          BackupKind::Manual, BackupKind::BeforeRestore}) {
    const BackupInfo made = must(store::sqlite::make_backup(path, kind, now));
    EXPECT_EQ(made.kind, kind);
    names.push_back(made.name);
    contents.push_back(read_file(made.path));
    add_lots(path, "More", 1);  // each copy differs from the one before
  }
  // The third automatic copy ends in -3, but the manual one made after it is only the second of
  // its kind and gets -2-manual. The first of a kind carries no number.
  EXPECT_EQ(names, (std::vector<std::string>{"gavelry-20261215-223000.db", "gavelry-20261215-223000-2.db",
                                             "gavelry-20261215-223000-manual.db", "gavelry-20261215-223000-3.db",
                                             "gavelry-20261215-223000-2-manual.db",
                                             "gavelry-20261215-223000-before-restore.db"}));
  // The files are read again only after the last copy was made, so a copy that had replaced an
  // earlier one would be noticed here.
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(read_file(temp.path() / "backups" / names[i]) == contents[i]) << names[i] << " was overwritten";
    // The first copy holds one lot and one more is added after each, so copy i must hold i + 1.
    EXPECT_EQ(lot_numbers_in(temp.path() / "backups" / names[i]).size(), i + 1) << names[i];
  }
}

TEST(SqliteBackup, OfADamagedStoreFailsItsCheckAndLeavesNoBackup) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  // The store must be big enough to damage: the garbage ends at byte 165,940 and damage_a_page
  // throws on a shorter file. 400 lots of about 1 KB are well above that.
  make_bulky_store(path, 400);
  damage_a_page(path);

  const Error error = must_fail(store::sqlite::make_backup(path, BackupKind::Manual), ErrorKind::System);
  EXPECT_NE(error.message.find("integrity check"), std::string::npos) << error.message;
  EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
  // The copy is checked before it gets a backup's name, and the failed one is removed, so the
  // folder holds nothing but its lock.
  EXPECT_EQ(names_in(temp.path() / "backups"), std::set<std::string>{".lock"});
  must_fail(store::sqlite::backup_store_to(path, temp.path() / "out.db"), ErrorKind::System);
  // No out.db and no temporary file beside it. The backups folder comes from the first attempt,
  // and gavelry.db.lock is the store's own lock file, which stays after its release.
  EXPECT_EQ(names_in(temp.path()), (std::set<std::string>{"backups", "gavelry.db", "gavelry.db.lock"}));
}

TEST(SqliteBackup, OfNoStoreIsNotFound) {
  TempDir temp;
  const std::string path = (temp.path() / "missing.db").string();
  must_fail(store::sqlite::make_backup(path, BackupKind::Manual), ErrorKind::NotFound);
  must_fail(store::sqlite::backup_store_to(path, temp.path() / "out.db"), ErrorKind::NotFound);
  // Opening a missing path with SQLite can create an empty database there, so the store's path is
  // checked as well as the target's.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(temp.path() / "out.db"));
}

TEST(SqliteBackup, ToAChosenFileWritesExactlyThereAndNeverReplacesAFile) {
  Umask permissive(0);
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const auto numbers = add_lots(path, "Vase", 4);
  const fs::path out = temp.path() / "copies" / "friday.db";
  fs::create_directory(temp.path() / "copies");

  must(store::sqlite::backup_store_to(path, out));
  EXPECT_EQ(integrity_of(out), "ok");
  EXPECT_EQ(lot_numbers_in(out), numbers);
  EXPECT_EQ(mode_of(out), 0600u);
  EXPECT_EQ(names_in(temp.path() / "copies"), std::set<std::string>{"friday.db"});
  // A backup to a chosen file bypasses the backups folder altogether and does not even create it.
  EXPECT_FALSE(fs::exists(temp.path() / "backups"));

  // One more lot makes the store differ from the first copy, so an overwrite would change the
  // bytes compared below.
  add_lots(path, "Later", 1);
  const std::string before = read_file(out);
  const Error error = must_fail(store::sqlite::backup_store_to(path, out), ErrorKind::Conflict);
  EXPECT_NE(error.message.find("exists already"), std::string::npos) << error.message;
  EXPECT_TRUE(read_file(out) == before);
  // The refused run must leave no temporary file in the target's folder either.
  EXPECT_EQ(names_in(temp.path() / "copies"), std::set<std::string>{"friday.db"});
}

// ---- listing ------------------------------------------------------------------------

TEST(SqliteBackupList, NewestFirstWithKindSizeLotsAndDamage) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const fs::path folder = temp.path() / "backups";
  add_lots(path, "Old", 2);
  must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261214-090000")));
  // The copy of the 14th holds two lots and those of the 15th hold three, which is where the
  // counts expected below come from.
  add_lots(path, "New", 1);
  // Four copies share one second, so time alone cannot order them. Expected are the second
  // automatic one, then the first, then the manual one and the one before a restore.
  for (BackupKind kind :
       {BackupKind::Manual, BackupKind::BeforeRestore, BackupKind::Automatic, BackupKind::Automatic}) {
    must(store::sqlite::make_backup(path, kind, utc("20261215-100000")));
  }
  // Damaged copies under backups' names are listed as such; anything else is
  // not a backup of this store.
  write_file(folder / "gavelry-20261215-120000.db", std::string(8192, '\0'));
  write_file(folder / "gavelry-20261215-110000-manual.db", "not a database at all");
  write_file(folder / "notes.txt", "mine");
  // The pattern fits but month 13 is no date, so the file is not taken for a backup.
  write_file(folder / "gavelry-20261315-223000.db", "month 13");
  write_file(folder / ".gavelry-20261215-130000.db.partial", "half");
  // A whole and readable backup, but its name begins with another store's name, so it must not be
  // listed here.
  fs::copy_file(folder / "gavelry-20261214-090000.db", folder / "other-20261215-223000.db");
  // A folder under a perfectly good backup name, later than the others: were it taken for a file,
  // it would head the list.
  fs::create_directory(folder / "gavelry-20261216-000000.db");

  const auto listing = must(store::sqlite::list_backups(path));
  EXPECT_EQ(names_of(listing.backups),
            (std::vector<std::string>{"gavelry-20261215-120000.db", "gavelry-20261215-110000-manual.db",
                                      "gavelry-20261215-100000-2.db", "gavelry-20261215-100000.db",
                                      "gavelry-20261215-100000-manual.db", "gavelry-20261215-100000-before-restore.db",
                                      "gavelry-20261214-090000.db"}));
  const std::vector<BackupKind> kinds = {BackupKind::Automatic, BackupKind::Manual,        BackupKind::Automatic,
                                         BackupKind::Automatic, BackupKind::Manual,        BackupKind::BeforeRestore,
                                         BackupKind::Automatic};
  // The two unreadable files have the latest times in their names and so come first. They have no
  // count, and that is what damaged() goes by.
  const std::vector<std::optional<std::int64_t>> lots = {std::nullopt, std::nullopt, 3, 3, 3, 3, 2};
  std::uintmax_t total = 0;
  // The name check above does not stop the test, so the loop is bounded by both lengths: a listing
  // that is too short or too long then reads past neither.
  for (std::size_t i = 0; i < listing.backups.size() && i < kinds.size(); ++i) {
    const BackupInfo& backup = listing.backups[i];
    EXPECT_EQ(backup.kind, kinds[i]) << backup.name;
    EXPECT_EQ(backup.lots, lots[i]) << backup.name;
    EXPECT_EQ(backup.damaged(), !lots[i].has_value()) << backup.name;
    EXPECT_EQ(backup.bytes, fs::file_size(backup.path)) << backup.name;
    EXPECT_EQ(backup.path, folder / backup.name);
    total += backup.bytes;
  }
  EXPECT_EQ(listing.backups[2].sequence, 2);
  // The time is kept as the local reading in the name, 09:00 on 14 December, and not as an
  // instant.
  EXPECT_EQ(listing.backups[6].time, domain::LocalSeconds{std::chrono::local_days{std::chrono::year{2026} /
                                                                                  12 / 14}} +
                                         std::chrono::hours{9});
  // Damaged files count towards the total too.
  EXPECT_EQ(listing.total_bytes, total);
  // Reading them left nothing behind.
  EXPECT_FALSE(fs::exists(folder / "gavelry-20261214-090000.db-journal"));
  for (const auto& name : names_in(folder)) {
    EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << name;
  }
}

// The lots are counted through an SQLite URI, where these characters would
// otherwise end or escape the path.
TEST(SqliteBackupList, CountsTheLotsWhateverCharactersTheNameHas) {
  TempDir temp;
  // Unescaped, %41 would turn into A, # would start a fragment and ? the query, so SQLite would
  // look for a different file and the count would be missing.
  const std::string path = (temp.path() / "shop %41 #1?x=y.db").string();
  add_lots(path, "Lot", 2);
  const BackupInfo made = must(store::sqlite::make_backup(path, BackupKind::Manual));
  EXPECT_TRUE(made.name.starts_with("shop %41 #1?x=y-")) << made.name;
  const auto listing = must(store::sqlite::list_backups(path));
  ASSERT_EQ(listing.backups.size(), 1u);
  EXPECT_EQ(listing.backups.front().lots, 2);
}

TEST(SqliteBackupList, OfAStoreWithoutBackupsIsEmpty) {
  TempDir temp;
  // Nothing has been written yet, neither store nor folder, and a missing folder counts as an
  // empty listing instead of an error.
  const auto listing = must(store::sqlite::list_backups((temp.path() / "gavelry.db").string()));
  EXPECT_TRUE(listing.backups.empty());
  EXPECT_EQ(listing.total_bytes, 0u);
}

// ---- pruning and the daily run --------------------------------------------------------

TEST(SqliteBackupPrune, RemovesOnlyTheAutomaticOnesThePolicyGivesUp) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Lot", 1);
  // Seen from noon on Tuesday the 15th: 11:00 outlasts 08:00 of the same day, the 8th outlasts the
  // 7th of the same week, and 1 November is too old. The 16th lies ahead of that moment and is
  // kept.
  for (const char* when : {"20261215-080000", "20261215-110000", "20261214-090000", "20261208-090000",
                           "20261207-090000", "20261101-090000", "20261216-090000"}) {
    must(store::sqlite::make_backup(path, BackupKind::Automatic, utc(when)));
  }
  // Two of these are older than the automatic copies of December and the third shares its day with
  // a later one, yet pruning must pass over them because of their kind.
  must(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261001-000000")));
  must(store::sqlite::make_backup(path, BackupKind::BeforeRestore, utc("20261002-000000")));
  must(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261215-070000")));

  auto removed = must(store::sqlite::prune_backups(path, utc("20261215-120000")));
  // Sorted so that the test does not depend on the order in which the files were removed.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"gavelry-20261101-090000.db", "gavelry-20261207-090000.db",
                                               "gavelry-20261215-080000.db"}));
  EXPECT_EQ(names_of(must(store::sqlite::list_backups(path)).backups),
            (std::vector<std::string>{"gavelry-20261216-090000.db", "gavelry-20261215-110000.db",
                                      "gavelry-20261215-070000-manual.db", "gavelry-20261214-090000.db",
                                      "gavelry-20261208-090000.db", "gavelry-20261002-000000-before-restore.db",
                                      "gavelry-20261001-000000-manual.db"}));
  // Nothing more to give up at the same moment.
  EXPECT_TRUE(must(store::sqlite::prune_backups(path, utc("20261215-120000"))).empty());
}

TEST(SqliteBackupDaily, MakesTodaysOnceThenPrunesAndClearsLeftovers) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const fs::path folder = temp.path() / "backups";
  add_lots(path, "Lot", 2);
  // Two copies of one day two weeks back give the first daily run something to prune: the later
  // one stands for that week and the earlier one goes.
  must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261201-090000")));
  must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261201-100000")));
  must(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261215-070000")));

  // A manual backup of today does not stand in for the automatic one.
  EXPECT_TRUE(must(store::sqlite::backup_due(path, utc("20261215-080000"))));
  DailyBackup first = must(store::sqlite::make_daily_backup_if_due(path, utc("20261215-080000")));
  EXPECT_EQ(first.outcome, DailyBackup::Outcome::Made);
  ASSERT_TRUE(first.made.has_value());
  EXPECT_EQ(first.made->name, "gavelry-20261215-080000.db");
  EXPECT_EQ(first.made->lots, 2);
  EXPECT_EQ(first.pruned, std::vector<std::string>{"gavelry-20261201-090000.db"});  // same week, older

  // Due goes by the calendar day and not by 24 hours: 23:59:59 is still covered by the backup of
  // 08:00, while midnight, one second later, is not.
  EXPECT_FALSE(must(store::sqlite::backup_due(path, utc("20261215-235959"))));
  const DailyBackup again = must(store::sqlite::make_daily_backup_if_due(path, utc("20261215-235959")));
  EXPECT_EQ(again.outcome, DailyBackup::Outcome::NotDue);
  EXPECT_FALSE(again.made.has_value());

  // What a run killed half-way left behind goes with the next run.
  for (const char* leftover : {".gavelry-20261215-230000.db.partial", ".gavelry-20261215-230000.db.partial-journal",
                               ".friday.db.partial"}) {
    // The third name does not belong to this store's backups at all, yet it must go too: a leading
    // dot and .partial are enough to mark a leftover.
    write_file(folder / leftover, "half a copy");
  }
  EXPECT_TRUE(must(store::sqlite::backup_due(path, utc("20261216-000000"))));
  const DailyBackup next = must(store::sqlite::make_daily_backup_if_due(path, utc("20261216-000000")));
  EXPECT_EQ(next.outcome, DailyBackup::Outcome::Made);
  // The copy of 1 December at 10:00 survives this run as well, being the last automatic one of its
  // week, and the manual copy is left alone.
  EXPECT_EQ(names_in(folder),
            (std::set<std::string>{".lock", "gavelry-20261201-100000.db", "gavelry-20261215-070000-manual.db",
                                   "gavelry-20261215-080000.db", "gavelry-20261216-000000.db"}));
}

TEST(SqliteBackupDaily, SkipsWhileAnotherHoldsTheFolder) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Lot", 1);
  // The lock file lies inside the backups folder, which no backup has created yet, so the test
  // makes it first.
  fs::create_directory(temp.path() / "backups");
  {
    using store::sqlite::LockFile;
    // Held until the end of this block, where its destructor releases the lock; the same call
    // after the block then finds the folder free.
    auto held = must(LockFile::take(temp.path() / "backups" / ".lock", store::sqlite::LockMode::Exclusive,
                                    LockFile::Wait::No));
    // A busy folder is an outcome and not an error, and the run does not wait for the lock, or
    // this single-threaded test would hang.
    const DailyBackup busy = must(store::sqlite::make_daily_backup_if_due(path, utc("20261215-080000")));
    EXPECT_EQ(busy.outcome, DailyBackup::Outcome::Busy);
    EXPECT_FALSE(busy.made.has_value());
    EXPECT_EQ(names_in(temp.path() / "backups"), std::set<std::string>{".lock"});
  }
  EXPECT_EQ(must(store::sqlite::make_daily_backup_if_due(path, utc("20261215-080000"))).outcome,
            DailyBackup::Outcome::Made);
}

TEST(SqliteBackupDaily, ProcessesRacingMakeOneBackupOfTheDay) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  make_bulky_store(path, 2000);  // long enough a copy for the runs to meet
  constexpr int kProcesses = 4;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child has to leave through _exit. If it returned into the test, its copy of temp would
    // delete the folder while the other processes still use it.
    if (pid == 0) {
      // Each a second apart on the clock, so a second backup would not even
      // collide by name.
      auto daily = store::sqlite::make_daily_backup_if_due(path, utc("20261215-08000" + std::to_string(p)));
      ::_exit(!daily ? 9 : static_cast<int>(daily->outcome));
    }
    children.push_back(pid);
  }
  int made = 0;
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 9) << "child status " << status;
    // The exit status carries the child's outcome, with 9 set apart for an error. The children
    // that made nothing may end as Busy or NotDue, depending on when they met the lock.
    if (WEXITSTATUS(status) == static_cast<int>(DailyBackup::Outcome::Made)) ++made;
  }
  EXPECT_EQ(made, 1);
  const auto listing = must(store::sqlite::list_backups(path));
  // With distinct seconds, a second backup would have shown up here as another file instead of
  // being hidden by an equal name.
  ASSERT_EQ(listing.backups.size(), 1u);
  EXPECT_EQ(listing.backups.front().lots, 2000);
}

// ---- copies while the store is in use ------------------------------------------------

TEST(SqliteBackupOnline, WhileFourThreadsWriteHoldsEveryLotAcknowledgedBeforeIt) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  make_bulky_store(path, 20000);  // ~20 MB: a copy of some length
  auto store = must(store::open_sqlite_store(path));

  std::atomic<bool> stop = false;
  std::atomic<int> failures = 0;
  std::mutex mutex;
  std::vector<std::string> acknowledged;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; !stop; ++i) {
        auto lot = store->create_lot(new_lot("Writer " + std::to_string(t) + " lot " + std::to_string(i)), kT0, kDay);
        if (!lot) {
          ++failures;
          // A failed write is counted and the thread goes on, since a gtest assertion here would
          // not stop the other writers; the count is checked after the join.
          continue;
        }
        // A number is added only after create_lot has returned, so whatever is in the list has
        // been acknowledged by the store.
        std::lock_guard lock(mutex);
        acknowledged.push_back(lot->lot_number);
      }
    });
  }
  auto acknowledged_now = [&] {
    // Returns a copy made under the lock, so the caller can walk through it while the writers keep
    // appending.
    std::lock_guard lock(mutex);
    return acknowledged;
  };
  while (acknowledged_now().size() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  // Taken before the backup starts, so all of it must be in the copy. Lots acknowledged while the
  // copy runs may be in it or not, and the test makes no claim about them.
  const std::vector<std::string> before = acknowledged_now();
  const auto made = store::sqlite::make_backup(path, BackupKind::Manual);
  const std::size_t after = acknowledged_now().size();
  stop = true;
  // Joined before the fatal check below: a failing ASSERT returns at once, and destroying a thread
  // that is still joinable ends the whole program.
  for (auto& writer : writers) writer.join();
  ASSERT_TRUE(made.has_value()) << made.error().message;

  EXPECT_EQ(failures.load(), 0);
  // The copy held no writer up: lots were acknowledged while it ran.
  EXPECT_GT(after, before.size());
  EXPECT_EQ(integrity_of(made->path), "ok");
  const std::vector<std::string> copied = lot_numbers_in(made->path);
  const std::set<std::string> in_copy(copied.begin(), copied.end());
  for (const std::string& number : before) EXPECT_TRUE(in_copy.contains(number)) << number << " is missing";
  EXPECT_EQ(made->lots, static_cast<std::int64_t>(copied.size()));
  // At least the 20000 bulk lots and those acknowledged before; lots written during the copy can
  // push the number higher.
  EXPECT_GE(copied.size(), 20000 + before.size());
}

// ---- killed at any moment ---------------------------------------------------------------

constexpr int kBulkyLots = 30000;  // ~30 MB

// One store of some size, built once and copied for each case; and how long
// one backup of it takes, to spread the kills over.
class SqliteBackupKilled : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    const std::string path = (folder_->path() / "gavelry.db").string();
    make_bulky_store(path, kBulkyLots);
    // Measured on the steady clock, so an adjustment of the system time cannot distort the moments
    // of the kills.
    const auto start = std::chrono::steady_clock::now();
    const auto made = store::sqlite::make_backup(path, BackupKind::Manual);
    duration_ = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(made.has_value()) << made.error().message;
    // The timed copy was needed for its duration only.
    fs::remove_all(folder_->path() / "backups");
  }
  // Deletes the folder while the tests are still running, not later during the destruction of
  // statics.
  static void TearDownTestSuite() { folder_.reset(); }

  static fs::path bulky_store() { return folder_->path() / "gavelry.db"; }

  // Set from the suite's set-up to its tear-down and null outside it, so bulky_store() may be
  // called only in between.
  static std::unique_ptr<TempDir> folder_;
  static std::chrono::steady_clock::duration duration_;
};

std::unique_ptr<TempDir> SqliteBackupKilled::folder_;
std::chrono::steady_clock::duration SqliteBackupKilled::duration_;

TEST_P(SqliteBackupKilled, LeavesTheStoreAndEarlierBackupsWholeAndNoHalfBackup) {
  TimeZone utc_zone("UTC0");
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  const fs::path folder = temp.path() / "backups";
  // Copying the main file alone is enough because the connections that wrote it are closed, and
  // SQLite folds a write-ahead log into the database when the last one closes.
  fs::copy_file(bulky_store(), path);
  const BackupInfo earlier = must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261214-090000")));
  // Both files are kept in memory byte for byte, since a kill must not change either of them even
  // slightly.
  const std::string earlier_bytes = read_file(earlier.path);
  const std::string store_bytes = read_file(path);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::_exit(store::sqlite::make_backup(path, BackupKind::Manual, utc("20261215-090000")) ? 0 : 1);
  }
  // The parameter is a percentage: at 40, with a backup that took 500 ms, the kill comes after 200
  // ms. At 0 the child may hardly have started, and at 150 it has probably finished.
  std::this_thread::sleep_for(duration_ * GetParam() / 100);
  ::kill(pid, SIGKILL);
  int status = -1;
  // Waits until the child is gone, so that the files can no longer change. Its status is not
  // checked, because being killed and having finished are both allowed.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);

  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both files, some 30 MB each, on a
  // difference.
  EXPECT_TRUE(read_file(path) == store_bytes) << "the store file changed";
  EXPECT_TRUE(read_file(earlier.path) == earlier_bytes) << "the earlier backup changed";
  // Under a backup's name: the earlier one, or a whole copy if the child got
  // that far; anything else is hidden and temporary.
  for (const auto& name : names_in(folder)) {
    if (name == earlier.name || name == ".lock") continue;
    if (name == "gavelry-20261215-090000-manual.db") {
      EXPECT_EQ(integrity_of(folder / name), "ok");
      // The integrity check alone would also pass for a sound database with lots missing, so they
      // are counted too.
      EXPECT_EQ(RawSqlite((folder / name).string()).text("SELECT count(*) FROM lots"), std::to_string(kBulkyLots));
      continue;
    }
    EXPECT_TRUE(name.starts_with('.') && name.find(".partial") != std::string::npos) << name;
  }

  // The store still opens whole, and the next run clears the leftovers.
  EXPECT_EQ(integrity_of(path), "ok");
  EXPECT_EQ(RawSqlite(path).text("SELECT count(*) FROM lots"), std::to_string(kBulkyLots));
  // Opened through the store as well, as its own opening may ask more of a file than plain SQLite
  // does.
  must(store::open_sqlite_store(path));
  must(store::sqlite::make_backup(path, BackupKind::Automatic, utc("20261215-100000")));
  for (const auto& name : names_in(folder)) EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
}

// Per cent of one backup's duration at which the child is killed.
INSTANTIATE_TEST_SUITE_P(Moments, SqliteBackupKilled, ::testing::Values(0, 15, 40, 70, 95, 150),
                         [](const auto& info) { return "at_" + std::to_string(info.param) + "_percent"; });

// ---- the store's lock ---------------------------------------------------------------------

struct LockCase {
  // Becomes part of the test's name, so it may hold letters, digits and underscores only.
  std::string name;
  store::sqlite::LockMode held;
  store::sqlite::LockMode wanted;
  // Whether wanted is given while held is still in force.
  bool granted;
};

class StoreLockPair : public ::testing::TestWithParam<LockCase> {};

TEST_P(StoreLockPair, SharedWithSharedOnlyAndFreeOnceReleased) {
  const LockCase& c = GetParam();
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  {
    auto held = must(store::sqlite::StoreLock::acquire(path, c.held));
    EXPECT_EQ(held.mode(), c.held);
    EXPECT_EQ(mode_of(path + ".lock"), 0600u);
    // Asked for by the same process that holds the first lock, so the two must be told apart by
    // handle: a lock owned by the process as a whole would be granted again.
    auto second = store::sqlite::StoreLock::acquire(path, c.wanted);
    EXPECT_EQ(second.has_value(), c.granted);
    if (!c.granted) {
      const Error error = must_fail(std::move(second), ErrorKind::Conflict);
      // The reason follows from the mode asked for. A shared request can be stopped only by an
      // exclusive holder, which is a restore, whereas an exclusive one is stopped by anybody who
      // has the store open.
      EXPECT_EQ(error.message, c.wanted == store::sqlite::LockMode::Exclusive ? "another program has the store open"
                                                                                : "the store is being restored");
    }
  }
  // Both locks ended with the block, so the wanted mode must now be given even in the rows that
  // were refused.
  must(store::sqlite::StoreLock::acquire(path, c.wanted));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreLockPair,
    ::testing::Values(
        LockCase{"shared_then_shared", store::sqlite::LockMode::Shared, store::sqlite::LockMode::Shared, true},
        LockCase{"shared_then_exclusive", store::sqlite::LockMode::Shared, store::sqlite::LockMode::Exclusive, false},
        LockCase{"exclusive_then_shared", store::sqlite::LockMode::Exclusive, store::sqlite::LockMode::Shared, false},
        LockCase{"exclusive_then_exclusive", store::sqlite::LockMode::Exclusive, store::sqlite::LockMode::Exclusive,
                 false}),
    [](const auto& info) { return info.param.name; });

TEST(StoreLock, ABackupWaitsForNoRestoreButIsRefusedDuringOne) {
  TempDir temp;
  const std::string path = (temp.path() / "gavelry.db").string();
  add_lots(path, "Lot", 1);
  {
    // Stands for another program that has the store open. The backup gets along with it, so it
    // cannot be asking for the exclusive lock.
    auto open_elsewhere = must(store::sqlite::StoreLock::acquire(path, store::sqlite::LockMode::Shared));
    must(store::sqlite::make_backup(path, BackupKind::Manual));
  }
  // The shared lock above has ended with its block; were it still held, this exclusive one would
  // be refused. While it lasts, both ways of making a backup fail with a conflict.
  auto restoring = must(store::sqlite::StoreLock::acquire(path, store::sqlite::LockMode::Exclusive));
  must_fail(store::sqlite::make_backup(path, BackupKind::Manual), ErrorKind::Conflict);
  must_fail(store::sqlite::backup_store_to(path, temp.path() / "out.db"), ErrorKind::Conflict);
  EXPECT_FALSE(fs::exists(temp.path() / "out.db"));
}

}  // namespace
}  // namespace gavelry::testing
