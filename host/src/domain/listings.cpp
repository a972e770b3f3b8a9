/*
 * Merges edits into a lot's per-platform listings and finds one listing by platform.
 * merge_listings takes the patches in order, finds or appends the listing each one names, and
 * passes its texts through merge_text and its aspects through checked_aspects. A fault does not
 * stop the merge: faults gather in the caller's FieldFaults while the field concerned keeps its
 * earlier value. The caller therefore has to look at the faults before it uses the returned
 * listings.
 */
#include "domain/listings.hpp"

#include <algorithm>
#include <set>

#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

// The position in kListingPlatforms, used as a sort key: Ebay gives 1 and Proxibid 3. A platform
// outside the array gives 4, the array's size, and so sorts last.
std::size_t platform_rank(Platform platform) {
  const auto found = std::find(kListingPlatforms.begin(), kListingPlatforms.end(), platform);
  return static_cast<std::size_t>(found - kListingPlatforms.begin());
}

// One text member of a patch applied to its field. A blank clears it; a
// multi-line text is kept untrimmed, as the lot's own description is.
void merge_text(const std::optional<std::optional<std::string>>& change, std::optional<std::string>& field,
                const TextLimit& limit, const std::string& prefix, FieldFaults& faults) {
  if (!change) return;
  if (!*change) {
    field.reset();
    return;
  }
  const std::string_view trimmed = trim(**change);
  if (trimmed.empty()) {
    field.reset();
    return;
  }
  // Blankness was judged on the trimmed text for both kinds, so a description of spaces alone is
  // cleared, while one with text keeps its leading spaces.
  const std::string_view kept = limit.multi_line ? std::string_view(**change) : trimmed;
  if (auto checked = faults.take(prefix + std::string(limit.field), checked_text(limit, kept))) {
    field = std::move(*checked);
  }
}

// Item specifics as given, each name and value trimmed; faults under
// "<prefix>aspects" and "<prefix>aspects.<name>". Names are told apart
// ignoring the case of A-Z, as eBay tells them apart.
std::optional<Aspects> checked_aspects(const Aspects& given, const std::string& prefix, FieldFaults& faults) {
  const std::string field = prefix + "aspects";
  // Checked before the loop, so an oversized list yields this one fault and not one per item.
  if (given.size() > kMaxAspects) {
    faults.add(field, "must hold at most " + std::to_string(kMaxAspects) + " item specifics");
    return std::nullopt;
  }
  Aspects kept;
  // Lower-cased names seen so far: "Brand" and "brand" collide here, while the kept list holds the
  // spelling given.
  std::set<std::string> names;
  // One bad item rejects the whole list, but the loop runs on so that the other items' faults are
  // reported too.
  bool sound = true;
  for (const auto& [name, value] : given) {
    const std::string trimmed(trim(name));
    if (trimmed.empty()) {
      faults.add(field, "must not hold an item specific without a name");
      sound = false;
      continue;
    }
    const std::string at = field + "." + trimmed;
    std::optional<std::string> kept_name;
    if (auto checked = checked_text(kAspectName, trimmed); !checked) {
      faults.add(at, "'s name " + checked.error().message);
    } else if (!names.insert(ascii_lower(*checked)).second) {
      faults.add(at, "is given more than once (names ignore case)");
    } else {
      kept_name = std::move(*checked);
    }
    // The value is checked even when the name failed, so one pass reports both.
    auto kept_value = faults.take(at, checked_text(kAspectValue, value));
    if (kept_name && kept_value) {
      kept.emplace_back(std::move(*kept_name), std::move(*kept_value));
    } else {
      sound = false;
    }
  }
  if (!sound) return std::nullopt;
  return kept;
}

}  // namespace

std::vector<Listing> merge_listings(std::vector<Listing> current, const std::vector<ListingPatch>& patches,
                                    FieldFaults& faults) {
  std::set<Platform> seen;
  for (std::size_t i = 0; i < patches.size(); ++i) {
    const ListingPatch& patch = patches[i];
    const std::string prefix = "listings[" + std::to_string(i) + "].";
    if (!takes_listings(patch.platform)) {
      faults.add(prefix + "platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID");
      continue;
    }
    // The first patch for a platform is the one applied; a later one is refused and skipped whole.
    if (!seen.insert(patch.platform).second) {
      faults.add(prefix + "platform", "is given more than once");
      continue;
    }
    auto listing = std::find_if(current.begin(), current.end(),
                                [&](const Listing& l) { return l.platform == patch.platform; });
    if (listing == current.end()) {
      current.push_back(Listing{.platform = patch.platform});
      // push_back may move the vector's storage, so the iterator has to be taken afresh.
      listing = current.end() - 1;
    }
    merge_text(patch.lot_number, listing->lot_number, kListingLotNumber, prefix, faults);
    merge_text(patch.category, listing->category, kListingCategory, prefix, faults);
    merge_text(patch.condition, listing->condition, kListingCondition, prefix, faults);
    merge_text(patch.shipping_profile, listing->shipping_profile, kListingShippingProfile, prefix, faults);
    merge_text(patch.listing_id, listing->listing_id, kListingId, prefix, faults);
    merge_text(patch.title, listing->title, kTitle, prefix, faults);
    merge_text(patch.description, listing->description, kDescription, prefix, faults);
    if (patch.aspects) {
      // A refused list leaves the former aspects in place; an accepted empty one clears them.
      if (auto aspects = checked_aspects(*patch.aspects, prefix, faults)) listing->aspects = std::move(*aspects);
    }
    if (patch.without_reserve) listing->without_reserve = *patch.without_reserve;
  }
  // New listings were appended at the end, so the platform order has to be restored.
  std::sort(current.begin(), current.end(),
            [](const Listing& a, const Listing& b) { return platform_rank(a.platform) < platform_rank(b.platform); });
  return current;
}

// The pointer leads into lot.listings, so it lasts only as long as the lot and that vector stay
// unchanged.
const Listing* listing_on(const Lot& lot, Platform platform) {
  for (const Listing& listing : lot.listings) {
    if (listing.platform == platform) return &listing;
  }
  return nullptr;
}

}  // namespace gavelry::domain
