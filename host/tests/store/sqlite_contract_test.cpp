// The SQLite store joins the Store contract: a fresh file in a folder of its
// own for every test.

#include <memory>
#include <vector>

#include "store/sqlite/sqlite_store.hpp"
#include "store_contract.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

std::unique_ptr<store::Store> open_fresh_sqlite_store() {
  // Kept until the program ends: a test's store must not outlive its folder.
  static std::vector<std::unique_ptr<TempDir>> folders;
  folders.push_back(std::make_unique<TempDir>());
  return must(store::open_sqlite_store((folders.back()->path() / "store.db").string()));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract, ::testing::Values(StoreFactory{"sqlite", open_fresh_sqlite_store}),
                         StoreFactoryName);

}  // namespace
}  // namespace gavelry::testing
