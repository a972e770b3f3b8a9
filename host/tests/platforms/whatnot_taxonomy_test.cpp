// Whatnot's category tree as shipped (data/whatnot_taxonomy.json, Whatnot's
// published taxonomy): read whole, every pair found again by its own value,
// and the tree's shapes that the listing file depends on.

#include <gtest/gtest.h>

#include <set>

#include "platforms/whatnot_taxonomy.hpp"

namespace gavelry::platforms {
namespace {

TEST(WhatnotTaxonomy, ReadsTheShippedTreeWithItsVersion) {
  EXPECT_FALSE(whatnot_taxonomy_version().empty());
  const auto& pairs = whatnot_categories();
  ASSERT_GT(pairs.size(), 200u);
  std::set<std::string> values;
  for (const WhatnotCategory& pair : pairs) {
    EXPECT_FALSE(pair.category.empty());
    EXPECT_EQ(pair.category.find('>'), std::string::npos) << pair.category;
    EXPECT_TRUE(values.insert(pair.value()).second) << "twice: " << pair.value();
    // Every pair is found again by the value the form offers.
    const CategoryMatch match = match_whatnot_category(pair.value());
    ASSERT_NE(match.found, nullptr) << pair.value() << ": " << match.fault;
    EXPECT_EQ(match.found->value(), pair.value());
  }
}

TEST(WhatnotTaxonomy, PairsFollowTheTreesShape) {
  const struct {
    std::string text;
    std::string category, sub_category;  // empty category: no match
  } cases[] = {
      {"Trading Card Games > Pokémon Cards", "Trading Card Games", "Pokémon Cards"},
      // Two levels down: the listing file names the top and the leaf.
      {"Sports Cards > Baseball Singles", "Sports Cards", "Baseball Singles"},
      // A category that takes listings itself.
      {"Watches", "Watches", ""},
      // Labels Whatnot publishes with a trailing blank are read trimmed.
      {"Pet Supplies > Pet Supplies", "Pet Supplies", "Pet Supplies"},
      // A middle level that takes no listings is no sub-category.
      {"Sports Cards > Baseball Cards", "", ""},
      {"Toys & Hobbies", "", ""},
      {"Film Cameras", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CategoryMatch match = match_whatnot_category(c.text);
    if (c.category.empty()) {
      EXPECT_EQ(match.found, nullptr);
      EXPECT_FALSE(match.fault.empty());
      continue;
    }
    ASSERT_NE(match.found, nullptr) << match.fault;
    EXPECT_EQ(match.found->category, c.category);
    EXPECT_EQ(match.found->sub_category, c.sub_category);
  }
}

}  // namespace
}  // namespace gavelry::platforms
