// Writers sharing commits: what one writer's refusal does to the others in
// its batch, and that the batch really is one commit.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/group_commit.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using store::sqlite::Connection;
using store::sqlite::ConnectionPool;
using store::sqlite::GroupCommit;

// Runs writes through a GroupCommit on a fresh WAL database and checks both the rows left on disk
// and the number of commits. SetUp creates the table on one connection, hands that connection to
// the pool and builds the GroupCommit on the pool. Tests write through insert() and read back
// through stored(), which bypasses the pool.
class GroupCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (temp_.path() / "rows.db").string();
    must(store::sqlite::prepare_database_file(path_));
    auto first = must(Connection::open(path_));
    must(first->enable_wal());
    must(first->exec("CREATE TABLE rows (value INTEGER NOT NULL)"));
    pool_.emplace(path_, std::move(first));
    writes_.emplace(*pool_);
  }

  // Inserts `value`; a negative one is refused after its row went in, so a
  // refusal must take back what its own work wrote.
  Result<int> insert(int value) {
    return writes_->run<int>([value](Connection& connection) -> Result<int> {
      auto statement = connection.prepare("INSERT INTO rows (value) VALUES (?1)");
      if (!statement) return fail(std::move(statement.error()));
      statement->bind(1, std::int64_t{value});
      if (auto ran = statement->run(); !ran) return fail(std::move(ran.error()));
      if (value < 0) return fail(ErrorKind::Conflict, "refused " + std::to_string(value));
      return value * 10;
    });
  }

  // Sorted by value, so expectations don't depend on the order in which racing writers ran.
  std::vector<std::int64_t> stored() {
    // A separate connection: only what was committed.
    auto reader = must(Connection::open(path_));
    auto statement = must(reader->prepare("SELECT value FROM rows ORDER BY value"));
    std::vector<std::int64_t> values;
    while (must(statement.step())) values.push_back(statement.int64(0));
    return values;
  }

  // Declaration order matters: members are destroyed in reverse, so writes_ goes before the pool
  // it was built on, and the pool before the folder holding its file.
  TempDir temp_;
  std::string path_;
  std::optional<ConnectionPool> pool_;
  std::optional<GroupCommit> writes_;
};

TEST_F(GroupCommitTest, WritersThatWaitShareOneCommitAndARefusalTakesOnlyItsOwn) {
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
  // The first writer holds its batch open until seven more are queued.
  std::thread first([&] {
    auto held = writes_->run<int>([&](Connection& connection) -> Result<int> {
      // Set from within the work, so the seven others start only once this batch is already
      // running and can't join it.
      inside = true;
      while (!release) std::this_thread::yield();
      must(connection.exec("INSERT INTO rows (value) VALUES (0)"));
      return 0;
    });
    EXPECT_TRUE(held.has_value());
  });
  while (!inside) std::this_thread::yield();
  const std::vector<int> values = {1, -2, 3, 4, -5, 6, 7};
  // Pre-filled with Internal, so a writer that never ran can't pass for a Conflict refusal. Each
  // thread assigns only its own slot, so no lock is needed.
  std::vector<Result<int>> results(values.size(), fail(ErrorKind::Internal, "not run"));
  std::vector<std::thread> writers;
  for (std::size_t i = 0; i < values.size(); ++i) {
    writers.emplace_back([&, i] { results[i] = insert(values[i]); });
  }
  while (writes_->waiting() < values.size()) std::this_thread::yield();
  // Released only once all seven are queued; any earlier, they could be split over several batches
  // and the commit count would vary.
  release = true;
  first.join();
  for (auto& writer : writers) writer.join();

  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0) {
      ASSERT_FALSE(results[i]) << values[i];
      EXPECT_EQ(results[i].error().kind, ErrorKind::Conflict);
    } else {
      ASSERT_TRUE(results[i]) << results[i].error().message;
      EXPECT_EQ(*results[i], values[i] * 10);
    }
  }
  // The 0 is the first writer's row; -2 and -5 were inserted, then undone without losing their
  // neighbours.
  EXPECT_EQ(stored(), (std::vector<std::int64_t>{0, 1, 3, 4, 6, 7}));
  // One commit for the held batch, one for the five accepted writes of the seven.
  EXPECT_EQ(writes_->commits(), 2u) << "the seven that waited went to disk together";
}

TEST_F(GroupCommitTest, AloneAWriteIsCommittedAtOnce) {
  EXPECT_EQ(must(insert(5)), 50);
  EXPECT_FALSE(insert(-1));
  EXPECT_EQ(stored(), std::vector<std::int64_t>{5});
  // Only insert(5) counts.
  EXPECT_EQ(writes_->commits(), 1u) << "a write that fails alone is rolled back, not committed empty";
}

}  // namespace
}  // namespace gavelry::testing
