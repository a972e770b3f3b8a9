#include "platforms/whatnot_taxonomy.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "domain/text.hpp"

namespace gavelry::platforms {

// Generated from data/whatnot_taxonomy.json at build time.
extern const std::string_view kWhatnotTaxonomyJson;

namespace {

std::string key(std::string_view text) { return domain::ascii_lower(domain::trim(text)); }

struct Taxonomy {
  std::string version;
  std::vector<WhatnotCategory> pairs;
  // By the keys of its two parts, "category\x1fsub-category": a lot's
  // category is looked up once per cell of a file of thousands.
  std::unordered_map<std::string, const WhatnotCategory*> by_key;
  // Every top-level category's key, taking listings or not, with whether
  // any sub-category takes listings under it.
  std::unordered_map<std::string, bool> tops;
};

std::string pair_key(std::string_view top, std::string_view sub) { return key(top) + '\x1f' + key(sub); }

std::string trimmed(const std::string& text) { return std::string(domain::trim(text)); }

Taxonomy read_taxonomy() {
  // The file is part of the program and checked by its tests: a broken one
  // fails them, not a user.
  const auto document = nlohmann::json::parse(kWhatnotTaxonomyJson);
  Taxonomy out;
  out.version = document.at("version").get<std::string>();
  struct Node {
    std::string label;
    std::optional<std::int64_t> parent;
    bool takes_listings;
  };
  std::map<std::int64_t, Node> nodes;
  for (const auto& category : document.at("categories")) {
    const auto& parent = category.at("parent_id");
    nodes[category.at("id").get<std::int64_t>()] =
        Node{trimmed(category.at("label").get<std::string>()),
             parent.is_null() ? std::nullopt : std::optional<std::int64_t>(parent.get<std::int64_t>()),
             category.at("allows_inventory").get<bool>()};
  }
  for (const auto& [id, node] : nodes) {
    if (!node.parent) out.tops.try_emplace(key(node.label), false);
    if (!node.takes_listings) continue;
    // Up to the top-level category; the tree is a few levels deep and has no cycles
    // (the refresh script checks every parent exists; the bound guards the rest).
    const Node* top = &node;
    for (int depth = 0; top->parent && depth < 16; ++depth) {
      const auto up = nodes.find(*top->parent);
      if (up == nodes.end()) break;
      top = &up->second;
    }
    out.pairs.push_back({top->label, top == &node ? std::string() : node.label});
  }
  const auto order = [](const WhatnotCategory& a, const WhatnotCategory& b) {
    return std::tie(a.category, a.sub_category) < std::tie(b.category, b.sub_category);
  };
  std::sort(out.pairs.begin(), out.pairs.end(), order);
  for (const WhatnotCategory& pair : out.pairs) {
    out.by_key.emplace(pair_key(pair.category, pair.sub_category), &pair);
    if (!pair.sub_category.empty()) out.tops[key(pair.category)] = true;
  }
  return out;
}

const Taxonomy& taxonomy() {
  static const Taxonomy loaded = read_taxonomy();
  return loaded;
}

}  // namespace

const std::vector<WhatnotCategory>& whatnot_categories() { return taxonomy().pairs; }
std::string_view whatnot_taxonomy_version() { return taxonomy().version; }

CategoryMatch match_whatnot_category(std::string_view text) {
  const auto split = text.find('>');
  const std::string_view top = text.substr(0, split);
  const std::string_view sub = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
  const Taxonomy& tree = taxonomy();
  if (const auto found = tree.by_key.find(pair_key(top, sub)); found != tree.by_key.end()) return {found->second, {}};
  const std::string top_name(domain::trim(top));
  const auto known = tree.tops.find(key(top));
  if (known == tree.tops.end()) {
    return {nullptr, "must be one of Whatnot's categories, written \"Category > Sub Category\" (such as \"Trading "
                     "Card Games > Pokémon Cards\"); \"" + top_name + "\" is not a Whatnot category"};
  }
  const bool top_has_subs = known->second;
  if (domain::trim(sub).empty()) return {nullptr, "needs a sub-category on Whatnot: \"" + top_name + " > ...\""};
  if (!top_has_subs) return {nullptr, "takes no sub-category on Whatnot: just \"" + top_name + "\""};
  return {nullptr, "has a sub-category that Whatnot does not list under \"" + top_name + "\""};
}

}  // namespace gavelry::platforms
