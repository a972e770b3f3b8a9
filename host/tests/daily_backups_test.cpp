// The automatic backup that a program with an SQLite store open makes: at
// once, then never twice in a day, and failures reported rather than thrown.

#include "app/daily_backups.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "store/sqlite/backup.hpp"
#include "store/sqlite/sqlite_store.hpp"

namespace gavelry::app {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed with all its contents when the object goes out of scope.
// Declare it before whatever uses files in it, so that it is destroyed last.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // path_ can be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "gavelry-daily-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Folder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(DailyBackups, MakesTodaysAtOnceAndNoSecondOnLaterChecks) {
  Folder folder;
  const std::string path = (folder.path() / "gavelry.db").string();
  {
    // The store lives only in this block, so its handle is gone before the backups start. The one
    // lot made here is what the backup's lot count is checked against below.
    auto store = store::open_sqlite_store(path);
    ASSERT_TRUE(store.has_value()) << store.error().message;
    ASSERT_TRUE((*store)->create_lot({"Lamp", {}, domain::Platform::Other, 100, {}, {}, 1}, 0, "20261215"));
  }
  // Both are declared outside the block because the callback holds references to them and must not
  // outlive them.
  std::vector<Error> errors;
  std::mutex mutex;
  {
    DailyBackups daily(path, std::chrono::milliseconds(10), [&](const Error& error) {
      std::lock_guard lock(mutex);
      errors.push_back(error);
    });
    // The first backup is polled for, with the deadline as a limit: if none appears, the loop ends
    // and the size check below fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store::sqlite::list_backups(path).value().backups.empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // some twenty checks more
  }
  // From here on errors is read without the lock, which relies on no callback running once the
  // DailyBackups destructor has returned.
  const auto backups = store::sqlite::list_backups(path).value().backups;
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups.front().kind, store::sqlite::BackupKind::Automatic);
  EXPECT_EQ(backups.front().lots, 1);
  EXPECT_TRUE(errors.empty());
}

TEST(DailyBackups, ReportsAFailedCheckAndStopsPromptly) {
  Folder folder;
  std::vector<Error> errors;
  std::mutex mutex;
  const auto start = std::chrono::steady_clock::now();
  {
    // With an hour between checks, the one error expected can come only from the check made at the
    // start, and leaving the block in time shows that destruction does not wait for the next
    // check.
    DailyBackups daily((folder.path() / "missing.db").string(), std::chrono::hours(1), [&](const Error& error) {
      std::lock_guard lock(mutex);
      errors.push_back(error);
    });
    const auto deadline = start + std::chrono::seconds(20);
    for (;;) {
      {
        // The inner block releases the lock before the sleep, so the callback can get in to record
        // its error.
        std::lock_guard lock(mutex);
        if (!errors.empty() || std::chrono::steady_clock::now() > deadline) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // not an hour
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().kind, ErrorKind::NotFound);
  // SQLite by default creates a database file that is missing when it opens it, so this makes sure
  // the failed check left no empty one behind.
  EXPECT_FALSE(fs::exists(folder.path() / "missing.db"));
}

}  // namespace
}  // namespace gavelry::app
