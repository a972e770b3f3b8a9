#pragma once
// A lot's listings on the platforms that take bulk files, and how an edit
// merges into them. Pure.

#include <string>
#include <vector>

#include "core/field_faults.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// `current` with each patch merged by platform (a platform the lot has no
// listing on gains one), in kListingPlatforms order. Texts are trimmed (a
// description keeps its blanks, as the lot's does), and one left blank
// clears its field; aspects are replaced whole. Faults go to `faults` under
// "listings[i].field" (an aspect's under "listings[i].aspects.<name>"), i
// the patch's place in `patches`.
std::vector<Listing> merge_listings(std::vector<Listing> current, const std::vector<ListingPatch>& patches,
                                    FieldFaults& faults);

// The listing a lot has on `platform`, or nullptr.
const Listing* listing_on(const Lot& lot, Platform platform);

}  // namespace gavelry::domain
