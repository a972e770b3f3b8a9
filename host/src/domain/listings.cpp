#include "domain/listings.hpp"

#include <algorithm>
#include <set>

#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

std::size_t platform_rank(Platform platform) {
  const auto found = std::find(kListingPlatforms.begin(), kListingPlatforms.end(), platform);
  return static_cast<std::size_t>(found - kListingPlatforms.begin());
}

// One text member of a patch applied to its field.
void merge_text(const std::optional<std::optional<std::string>>& change, std::optional<std::string>& field,
                const TextLimit& limit, const std::string& prefix, FieldFaults& faults) {
  if (!change) return;
  if (!*change) {
    field.reset();
    return;
  }
  const std::string trimmed(trim(**change));
  if (trimmed.empty()) {
    field.reset();
    return;
  }
  if (auto checked = faults.take(prefix + std::string(limit.field), checked_text(limit, trimmed))) {
    field = std::move(*checked);
  }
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
    if (!seen.insert(patch.platform).second) {
      faults.add(prefix + "platform", "is given more than once");
      continue;
    }
    auto listing = std::find_if(current.begin(), current.end(),
                                [&](const Listing& l) { return l.platform == patch.platform; });
    if (listing == current.end()) {
      current.push_back(Listing{.platform = patch.platform});
      listing = current.end() - 1;
    }
    merge_text(patch.lot_number, listing->lot_number, kListingLotNumber, prefix, faults);
    merge_text(patch.category, listing->category, kListingCategory, prefix, faults);
    merge_text(patch.condition, listing->condition, kListingCondition, prefix, faults);
    merge_text(patch.shipping_profile, listing->shipping_profile, kListingShippingProfile, prefix, faults);
    merge_text(patch.listing_id, listing->listing_id, kListingId, prefix, faults);
  }
  std::sort(current.begin(), current.end(),
            [](const Listing& a, const Listing& b) { return platform_rank(a.platform) < platform_rank(b.platform); });
  return current;
}

const Listing* listing_on(const Lot& lot, Platform platform) {
  for (const Listing& listing : lot.listings) {
    if (listing.platform == platform) return &listing;
  }
  return nullptr;
}

}  // namespace gavelry::domain
