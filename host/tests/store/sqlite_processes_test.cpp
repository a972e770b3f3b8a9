// Several processes on one store file: each is its own SQLite client, so
// this is where cross-process locking (not the pool's mutex) is tested.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "domain/rules.hpp"
#include "store/sqlite/sqlite_store.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kT0 = 1'797'292'800'000;
constexpr const char* kDay = "20261215";

// Child: open the (possibly not yet existing) store and create lots;
// exit status 0 only when every create succeeded.
[[noreturn]] void create_lots_and_exit(const std::string& path, int count) {
  int status = 0;
  auto store = store::open_sqlite_store(path);
  if (!store) {
    status = 2;
  } else {
    for (int i = 0; i < count; ++i) {
      if (!(*store)->create_lot(new_lot("From " + std::to_string(::getpid())), kT0 + i, kDay)) status = 1;
    }
  }
  store = fail(ErrorKind::Internal, "closed");  // close before leaving
  ::_exit(status);
}

TEST(SqliteProcesses, CreatingAtOnceGivesUniqueGapFreeNumbers) {
  TempDir temp;
  const std::string path = (temp.path() / "nested" / "store.db").string();
  constexpr int kProcesses = 3;
  constexpr int kEach = 40;

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) create_lots_and_exit(path, kEach);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " status " << status;
  }

  auto store = must(store::open_sqlite_store(path));
  std::vector<std::string> numbers;
  for (const Lot& lot : must(store->list_lots({}))) numbers.push_back(lot.lot_number);
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::string> expected;
  for (int n = 1; n <= kProcesses * kEach; ++n) expected.push_back(lot_number(kDay, n));
  EXPECT_EQ(numbers, expected);
}

}  // namespace
}  // namespace gavelry::testing
