#pragma once
// Whatnot's category tree as Whatnot publishes it (data/whatnot_taxonomy.json,
// built into the program), read as the pairs its listing file takes:
// Category is a top-level category, Sub Category one below it that takes
// listings. A top-level category that takes listings itself goes with no
// sub-category.

#include <string>
#include <string_view>
#include <vector>

namespace gavelry::platforms {

struct WhatnotCategory {
  std::string category;
  std::string sub_category;  // empty: the category takes listings itself

  // As a lot's listing holds it: "Trading Card Games > Pokémon Cards", or "Watches".
  std::string value() const { return sub_category.empty() ? category : category + " > " + sub_category; }
};

// Every pair, by category then sub-category, in Whatnot's own spelling.
const std::vector<WhatnotCategory>& whatnot_categories();
std::string_view whatnot_taxonomy_version();

// How a lot's "Category > Sub Category" stands against the tree.
struct CategoryMatch {
  const WhatnotCategory* found = nullptr;  // the pair, in Whatnot's spelling
  std::string fault;                       // why not, completing "category ..."
};

// Case and blanks around each part are ignored.
CategoryMatch match_whatnot_category(std::string_view text);

}  // namespace gavelry::platforms
