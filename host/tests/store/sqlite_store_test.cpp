// What only the SQLite store has: its file on disk, its connection settings,
// reopening, and the files it must refuse.

#include "store/sqlite/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "raw_sqlite.hpp"
#include "store/sqlite/backup.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/schema.hpp"
#include "store_checks.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;
namespace fs = std::filesystem;

// Midnight UTC on 15 December 2026 in milliseconds since 1970 (20,802 days of 86,400,000 ms), the
// same day as kDay.
constexpr TimeMs kT0 = 1'797'292'800'000;
constexpr const char* kDay = "20261215";


TEST(SqliteStoreFile, FoldersAndFilesArePrivate) {
  TempDir temp;
  const fs::path existing = temp.path() / "existing";
  fs::create_directory(existing);
  ::chmod(existing.c_str(), 0755);
  // The folders a and b do not exist yet: opening the store has to create both, and only those two
  // may get the private mode.
  const fs::path file = existing / "a" / "b" / "store.db";

  Umask permissive(0);  // the modes must not depend on the caller's umask
  auto store = must(store::open_sqlite_store(file.string()));
  // A write makes sure that the -wal and -shm files exist when their modes are checked below.
  must(store->create_lot(new_lot("Private"), kT0, kDay));

  EXPECT_EQ(mode_of(existing), 0755u);  // not ours to change
  EXPECT_EQ(mode_of(existing / "a"), 0700u);
  EXPECT_EQ(mode_of(existing / "a" / "b"), 0700u);
  EXPECT_EQ(mode_of(file), 0600u);
  // Written while the store is open; SQLite gives them the database's mode.
  EXPECT_EQ(mode_of(file.string() + "-wal"), 0600u);
  EXPECT_EQ(mode_of(file.string() + "-shm"), 0600u);
}

TEST(SqliteStoreFile, ReopeningKeepsEverything) {
  TempDir temp;
  const std::string path = (temp.path() / "store.db").string();
  // A window of 24 hours starting at kT0 (86,400,000 ms), so all the events below, a few
  // milliseconds after kT0, fall inside it.
  const DayWindow today{kT0, kT0 + 86'400'000};
  std::vector<Lot> lots;
  std::vector<Bid> bids;
  Stats stats;
  {
    auto store = must(store::open_sqlite_store(path));
    const Lot sold = must(store->create_lot(new_lot("Sold", Platform::Hibid, 100), kT0, kDay));
    must(store->create_lot(new_lot("Draft"), kT0 + 1, kDay));
    // The lot goes live before it takes bids and ends before it is sold, so lots, bids and stats
    // all have something to lose on reopening.
    must(store->change_status(sold.id, {LotStatus::Live, {}, {}}, kT0 + 2));
    must(store->place_bid(sold.id, new_bid("b1", 100), kT0 + 3));
    must(store->place_bid(sold.id, new_bid("b2", 250), kT0 + 4));
    must(store->change_status(sold.id, {LotStatus::Ended, {}, {}}, kT0 + 5));
    must(store->change_status(sold.id, {LotStatus::Sold, {}, "b2"}, kT0 + 6));
    lots = must(store->list_lots({}));
    bids = must(store->list_bids());
    stats = must(store->stats(today));
  }
  // The first store was closed at the end of the block, so these answers come from the file and
  // not from anything it kept in memory.
  auto reopened = must(store::open_sqlite_store(path));
  EXPECT_EQ(must(reopened->list_lots({})), lots);
  EXPECT_EQ(must(reopened->list_bids()), bids);
  EXPECT_TRUE(must(reopened->stats(today)) == stats);
  // The revenue is the winning bid b2 at 250, not the starting price of 100 or the sum of the
  // bids. This also shows that the stats compared above were not merely empty.
  EXPECT_EQ(stats.total_revenue, 250);
  // Two lots were created on this day before, so the next number is 3: numbering carries on from
  // what the file holds.
  EXPECT_EQ(must(reopened->create_lot(new_lot("Next"), kT0 + 7, kDay)).lot_number, "AL-20261215-0003");
}

TEST(SqliteStoreFile, AWriteThroughAnotherOpeningMovesTheGeneration) {
  // Two programs on one file: what one writes, the other's kept answers must not hide.
  TempDir temp;
  const std::string path = (temp.path() / "store.db").string();
  auto mine = must(store::open_sqlite_store(path));
  auto theirs = must(store::open_sqlite_store(path));
  // Both openings must agree before the write, otherwise the difference checked below could have
  // been there from the start.
  const std::int64_t before = must(mine->generation());
  EXPECT_EQ(must(theirs->generation()), before);
  must(theirs->create_lot(new_lot("Theirs"), kT0, kDay));
  // Asked through `mine`, which wrote nothing itself: the change has to be noticed through the
  // file.
  EXPECT_NE(must(mine->generation()), before);
  EXPECT_EQ(must(mine->generation()), must(theirs->generation()));
}

TEST(SqliteStoreFile, ReportsItsKindAndCurrentSchema) {
  TempDir temp;
  auto store = must(store::open_sqlite_store((temp.path() / "store.db").string()));
  EXPECT_EQ(store->kind(), "sqlite");
  EXPECT_EQ(must(store->schema_version()), store::sqlite::current_schema_version());
  EXPECT_GE(store::sqlite::current_schema_version(), 2);
}

TEST(SqliteStoreFile, ConnectionsUseWalFullSyncForeignKeysAndWait) {
  TempDir temp;
  const std::string path = (temp.path() / "store.db").string();
  auto store = must(store::open_sqlite_store(path));
  // The journal mode is stored in the database file, so even a plain connection sees it. The
  // settings below belong to a single connection and must be read on one opened by
  // Connection::open.
  RawSqlite raw(path);
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");  // kept in the file

  auto connection = must(store::sqlite::Connection::open(path));
  const struct {
    const char* pragma;
    // The busy timeout is in milliseconds: a connection waits up to 10 seconds for a lock before
    // it gives up.
    std::int64_t value;
  } settings[] = {{"PRAGMA synchronous", 2 /* FULL */}, {"PRAGMA foreign_keys", 1}, {"PRAGMA busy_timeout", 10'000}};
  for (const auto& setting : settings) {
    auto statement = must(connection->prepare(setting.pragma));
    ASSERT_TRUE(must(statement.step())) << setting.pragma;
    EXPECT_EQ(statement.int64(0), setting.value) << setting.pragma;
  }
}

TEST(SqliteStoreFile, AWriterWaitsForAnotherInsteadOfFailing) {
  TempDir temp;
  const std::string path = (temp.path() / "store.db").string();
  auto store = must(store::open_sqlite_store(path));
  RawSqlite other(path);  // another writer, as another process would be
  // Takes the write lock at once rather than at the first write, so the store's own writer finds
  // the file locked.
  other.exec("BEGIN IMMEDIATE");
  // Declared after `other`, so it is destroyed first: the jthread joins in its destructor, and the
  // connection is still there for the COMMIT. The 300 ms are far below the 10,000 ms busy timeout.
  std::jthread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("COMMIT");
  });
  // Would fail with a busy error if the connection did not wait for the other writer to commit.
  const Lot lot = must(store->create_lot(new_lot("Patient"), kT0, kDay));
  EXPECT_EQ(lot.lot_number, "AL-20261215-0001");
}

// ---- files the store must refuse ----------------------------------------------

struct RefusedFile {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  std::string name;
  std::function<std::string(const fs::path& folder)> make;  // returns the store path to open
  ErrorKind kind;
  std::string says;  // part of the message
};
// GoogleTest calls this to print a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const RefusedFile& c, std::ostream* out) { *out << c.name; }

// Binary mode, so the bytes on disk are exactly those given.
void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string random_bytes(std::size_t size) {
  // A fixed seed gives the same bytes on each run and each call, so a case that fails can be
  // repeated.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A closed store of a few hundred lots: its WAL checkpointed into the file.
fs::path filled_store(const fs::path& folder) {
  const fs::path path = folder / "gavelry.db";
  // Closed when the function returns, which is what lets the callers cut or overwrite the file
  // directly.
  auto store = must(store::open_sqlite_store(path.string()));
  for (int i = 0; i < 300; ++i) {
    domain::NewLot lot = new_lot("Lot " + std::to_string(i));
    // 300 descriptions of 400 characters make about 120,000 bytes, so the file spans many pages
    // and its middle holds data rather than the header.
    lot.description = std::string(400, 'd');
    must(store->create_lot(lot, kT0, kDay));
  }
  return path;
}

std::vector<RefusedFile> refused_files() {
  // One above the newest known schema; the expected message also names the newest known one as
  // newer - 1.
  const int newer = store::sqlite::current_schema_version() + 1;
  return {
      {"file_of_zeros",
       [](const fs::path& folder) {
         write_file(folder / "gavelry.db", std::string(16384, '\0'));
         return (folder / "gavelry.db").string();
       },
       ErrorKind::Unsupported, "is not an SQLite database"},
      {"json_named_like_a_store",
       [](const fs::path& folder) {
         write_file(folder / "gavelry.db", R"({"lots": [{"title": "Lamp"}], "bids": []})");
         return (folder / "gavelry.db").string();
       },
       ErrorKind::Unsupported, "cannot be a Gavelry store; the file was left as it is"},
      {"truncated_store",
       [](const fs::path& folder) {
         const fs::path path = filled_store(folder);
         // The header at the start survives, so the file is still recognised as a store; what it
         // lacks is half of its pages, hence damaged rather than not a database.
         fs::resize_file(path, fs::file_size(path) / 2);
         return path.string();
       },
       ErrorKind::Unsupported, "is damaged"},
      {"store_with_a_damaged_page",
       [](const fs::path& folder) {
         const fs::path path = filled_store(folder);
         // Opened for reading and writing, since opening for output alone would empty the file.
         // The 6000 random bytes replace content in the middle and leave the length as it was.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
         file << random_bytes(6000);
         return path.string();
       },
       ErrorKind::Unsupported, "is damaged"},
      {"another_program_marked_by_its_application_id",
       [](const fs::path& folder) {
         // A lots table and a schema version are present, yet the foreign application id decides.
         RawSqlite((folder / "other.db").string())
             .exec("PRAGMA application_id = 42; CREATE TABLE lots (x); PRAGMA user_version = 3;");
         return (folder / "other.db").string();
       },
       ErrorKind::Unsupported, "another program (its application id is 42)"},
      {"text_file",
       [](const fs::path& folder) {
         write_file(folder / "notes.txt", "These are my notes, not a database. " + std::string(600, 'x'));
         return (folder / "notes.txt").string();
       },
       ErrorKind::Unsupported, "notes.txt' is not an SQLite database"},
      {"tiny_text_file",
       [](const fs::path& folder) {
         // Six bytes, less than the 100-byte header of an SQLite file.
         write_file(folder / "hello.txt", "hello\n");
         return (folder / "hello.txt").string();
       },
       ErrorKind::Unsupported, "hello.txt' is not an SQLite database"},
      {"random_bytes_under_a_page",
       [](const fs::path& folder) {
         write_file(folder / "short.db", random_bytes(3000));
         return (folder / "short.db").string();
       },
       ErrorKind::Unsupported, "is not an SQLite database"},
      {"random_bytes",
       [](const fs::path& folder) {
         write_file(folder / "noise.db", random_bytes(8192));
         return (folder / "noise.db").string();
       },
       ErrorKind::Unsupported, "not an SQLite database"},
      {"another_programs_database",
       [](const fs::path& folder) {
         RawSqlite((folder / "other.db").string())
             .exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hi');");
         return (folder / "other.db").string();
       },
       ErrorKind::Unsupported, "another program"},
      {"newer_schema",
       [newer](const fs::path& folder) {
         // There is no lots table here either, but the version is what gets reported: a newer
         // schema may have tables this program does not know.
         RawSqlite((folder / "newer.db").string())
             .exec("CREATE TABLE future (x); PRAGMA user_version = " + std::to_string(newer) + ";");
         return (folder / "newer.db").string();
       },
       ErrorKind::Unsupported,
       "was written by a newer Gavelry (schema " + std::to_string(newer) + ", this program knows up to " +
           std::to_string(newer - 1) + ")"},
      {"folder_in_place_of_the_file",
       [](const fs::path& folder) {
         fs::create_directory(folder / "store.db");
         return (folder / "store.db").string();
       },
       ErrorKind::System, "is a folder"},
      {"file_in_place_of_a_folder",
       [](const fs::path& folder) {
         // The parent of the store path is a regular file, so the folder cannot be created; the
         // message has to name it.
         write_file(folder / "plain", "x");
         return (folder / "plain" / "store.db").string();
       },
       ErrorKind::System, "plain"},
      {"empty_path", [](const fs::path&) { return std::string(); }, ErrorKind::InvalidArgument, "empty"},
  };
}

class SqliteRefusedFile : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(SqliteRefusedFile, IsAClearErrorNotACrash) {
  TempDir temp;
  const std::string path = GetParam().make(temp.path());
  // False for the folder, for the path below a plain file and for the empty path: these cases have
  // no content to compare afterwards.
  const bool is_file = fs::is_regular_file(path);
  const std::string before = is_file ? read_file(path) : "";
  const Error error = must_fail(store::open_sqlite_store(path), GetParam().kind);
  EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
  // Someone else's file is left exactly as it was.
  if (is_file) {
    EXPECT_TRUE(read_file(path) == before) << "the refused file was changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SqliteRefusedFile, ::testing::ValuesIn(refused_files()),
                         [](const auto& info) { return info.param.name; });

TEST(SqliteRefusedFile, ADamagedStoreNamesTheNewestBackupAndTheRestoreCommand) {
  TempDir temp;
  const fs::path path = filled_store(temp.path());
  fs::create_directory(temp.path() / "backups");
  // The newest name is the second of the three, so picking the first or last one made would
  // propose the wrong file. It also carries a -manual suffix, which must not hide it.
  for (const char* name : {"gavelry-20261201-080000.db", "gavelry-20261214-090000-manual.db",
                           "gavelry-20261213-230000.db"}) {
    // Made while the store is still whole, so these three are readable backups.
    must(store::sqlite::backup_store_to(path.string(), temp.path() / "backups" / name));
  }
  // Not named for this store, or newer but unreadable: never the one proposed.
  for (const char* name : {"other-20261215-000000.db", "gavelry-notes.db", "gavelry-20261215-080000.db"}) {
    // The last name is later than any real backup, but its content is no database, so a choice by
    // name alone would get it wrong.
    write_file(temp.path() / "backups" / name, "a backup");
  }
  fs::resize_file(path, fs::file_size(path) / 2);
  const Error error = must_fail(store::open_sqlite_store(path.string()), ErrorKind::Unsupported);
  // The paths are quoted in the message, so the command can be pasted into a shell as it stands.
  const std::string command = "gavelry-server --data '" + path.string() + "' --restore '" +
                              (temp.path() / "backups" / "gavelry-20261214-090000-manual.db").string() + "'";
  EXPECT_NE(error.message.find("Restore the newest backup with: " + command), std::string::npos) << error.message;

  // With the backups gone the same damage must still be refused, now without proposing a command.
  fs::remove_all(temp.path() / "backups");
  const Error without = must_fail(store::open_sqlite_store(path.string()), ErrorKind::Unsupported);
  EXPECT_NE(without.message.find("No backup of it was found"), std::string::npos) << without.message;
}

// The check at open leaves the photos' bytes out, so that a store of
// thousands of photos opens at once: a broken chain of photo pages (which
// SQLite's whole-file check would report) does not keep the lots from
// opening, and only that photo fails, with an error, when it is read.
// Damage among the lots is still refused (above).
TEST(SqliteStoreFile, DamageAmongThePhotoBytesDoesNotKeepTheLotsFromOpening) {
  TempDir temp;
  const fs::path path = filled_store(temp.path());
  RecordId damaged_photo = 0, whole_photo = 0;
  {
    auto store = must(store::open_sqlite_store(path.string()));
    const std::vector<Lot> lots = must(store->list_lots({}));
    // Two photos: one to damage and one to show that its neighbour still reads. random_bytes gives
    // both the same content, so the source hash is what tells them apart.
    for (const int which : {0, 1}) {
      NewPhoto photo;
      photo.source_hash = "hash-" + std::to_string(which);
      photo.width = 2048;
      photo.height = 1536;
      // Far larger than a page, so SQLite spreads it over a chain of overflow pages; at 4096 bytes
      // a page that is more than 70 of them.
      const std::string bytes = random_bytes(300'000);
      photo.display.assign(bytes.begin(), bytes.end());
      photo.thumb = {1, 2, 3};
      (which == 0 ? damaged_photo : whole_photo) = must(store->add_photo(lots[which].id, photo, kT0)).photo.id;
    }
  }
  // The first photo's pages come first; its tenth overflow page points nowhere.
  const long long page_size = std::stoll(RawSqlite(path.string()).text("PRAGMA page_size"));
  const long long page = std::stoll(RawSqlite(path.string()).text(
      "SELECT pageno FROM dbstat WHERE name = 'photo_files' AND pagetype = 'overflow' ORDER BY pageno LIMIT 1 OFFSET 10"));
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page n starts at (n - 1) * page_size: with 4096-byte pages,
    // page 12 starts at byte 45,056.
    file.seekp(static_cast<std::streamoff>((page - 1) * page_size));
    // The first four bytes of an overflow page are the big-endian number of the next one. This
    // value, 2,147,483,632, lies far beyond the end of the file, so the chain breaks here.
    file.write("\x7f\xff\xff\xf0", 4);
  }
  // Guards the test itself: if SQLite's own check found nothing wrong, the opening below would
  // prove nothing.
  ASSERT_NE(RawSqlite(path.string()).text("PRAGMA quick_check"), "ok") << "the damage is not one SQLite's whole check sees";

  auto reopened = must(store::open_sqlite_store(path.string()));
  EXPECT_EQ(must(reopened->list_lots({})).size(), 300u);
  // The broken chain must come back as an error, not as shortened bytes.
  EXPECT_FALSE(reopened->photo_file(damaged_photo, PhotoSize::Display).has_value());
  EXPECT_EQ(must(reopened->photo_file(whole_photo, PhotoSize::Display)).bytes.size(), 300'000u);
}

TEST(SqliteStoreFile, AStoreCarriesGavelrysApplicationIdNewOrUpgraded) {
  TempDir temp;
  const std::string fresh = (temp.path() / "new.db").string();
  // The returned store is dropped at once and so closed before the raw connection reads the file.
  must(store::open_sqlite_store(fresh));
  EXPECT_EQ(RawSqlite(fresh).text("PRAGMA application_id"), std::to_string(store::sqlite::kApplicationId));

  // A store made before the mark: recognised by its schema, marked when opened.
  RawSqlite(fresh).exec("PRAGMA application_id = 0");
  must(store::open_sqlite_store(fresh));
  EXPECT_EQ(RawSqlite(fresh).text("PRAGMA application_id"), std::to_string(store::sqlite::kApplicationId));
}

TEST(SqliteRefusedFile, NewerFileIsLeftUntouched) {
  TempDir temp;
  const std::string path = (temp.path() / "newer.db").string();
  const std::string newer = std::to_string(store::sqlite::current_schema_version() + 1);
  RawSqlite(path).exec("CREATE TABLE future (x); PRAGMA user_version = " + newer + ";");
  must_fail(store::open_sqlite_store(path), ErrorKind::Unsupported);
  RawSqlite raw(path);
  // "delete" is SQLite's default journal mode. Switching to WAL is recorded in the file, so this
  // shows that the version was checked before the connection settings were applied.
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(raw.text("PRAGMA user_version"), newer);
  // Only the table `future` is there: no table or index of the store's own schema was added before
  // the refusal.
  EXPECT_EQ(raw.text("SELECT count(*) FROM sqlite_master"), "1");
}

}  // namespace
}  // namespace gavelry::testing
