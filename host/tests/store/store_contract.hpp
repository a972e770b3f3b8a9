#pragma once
// The behaviour every Store implementation owes the API, as one
// value-parameterised suite: an implementation joins it with
//   INSTANTIATE_TEST_SUITE_P(Name, StoreContract, Values(StoreFactory{...}), StoreFactoryName);
// whose factory opens a fresh, empty store for each test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "store/store.hpp"

namespace gavelry::testing {

struct StoreFactory {
  std::string name;
  std::function<std::unique_ptr<store::Store>()> open;
};

inline void PrintTo(const StoreFactory& factory, std::ostream* out) { *out << factory.name; }

inline std::string StoreFactoryName(const ::testing::TestParamInfo<StoreFactory>& info) { return info.param.name; }

class StoreContract : public ::testing::TestWithParam<StoreFactory> {
 protected:
  void SetUp() override {
    store_ = GetParam().open();
    ASSERT_NE(store_, nullptr);
  }
  store::Store& store() { return *store_; }

 private:
  std::unique_ptr<store::Store> store_;
};

}  // namespace gavelry::testing
