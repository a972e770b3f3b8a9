// The settings document through the Store interface: nothing before the
// first save, then the last document saved, whole.

#include "store_contract.hpp"

#include <string>

#include "test_support.hpp"

namespace gavelry::testing {
namespace {

constexpr domain::TimeMs kT0 = 1'797'292'800'000;

TEST_P(StoreContract, SettingsAreNothingUntilSavedThenTheLastDocumentWhole) {
  EXPECT_EQ(must(store().settings_document()), std::nullopt);

  const std::string first = R"({"photoBaseUrl":"https://example.com/photos/","note":"é ✓ \"quoted\""})";
  must(store().save_settings_document(first, kT0));
  EXPECT_EQ(must(store().settings_document()), first);

  const std::string second = R"({"photoBaseUrl":null})";
  must(store().save_settings_document(second, kT0 + 1));
  EXPECT_EQ(must(store().settings_document()), second);
}

}  // namespace
}  // namespace gavelry::testing
