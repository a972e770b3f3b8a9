// The PostgreSQL store joins the Store contract: a fresh schema of the test
// server for every test.

#include <memory>

#include "postgres_test_support.hpp"
#include "store/postgres/postgres_store.hpp"
#include "store_contract.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

std::unique_ptr<store::Store> open_fresh_postgres_store() {
  return must(store::open_postgres_store(fresh_postgres_schema()));
}

INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract,
                         ::testing::Values(StoreFactory{"postgresql", open_fresh_postgres_store}), StoreFactoryName);

}  // namespace
}  // namespace gavelry::testing
