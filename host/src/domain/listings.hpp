#pragma once
// A lot's listings on the platforms that take bulk files: how an edit merges
// into them, and what an export leaves on them. Pure.

#include <string>
#include <vector>

#include "core/field_faults.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// `current` with each patch merged by platform (a platform the lot has no
// listing on gains one), in kListingPlatforms order. Texts are trimmed, and
// one left empty clears its field. Faults go to `faults` under
// "listings[i].field", i the patch's place in `patches`.
std::vector<Listing> merge_listings(std::vector<Listing> current, const std::vector<ListingPatch>& patches,
                                    FieldFaults& faults);

// The listing a lot has on `platform`, or nullptr.
const Listing* listing_on(const Lot& lot, Platform platform);

// The lot's listing on `platform` after an export at `now` of a file whose
// SHA-256 is `hash`, written under `lot_number` (kept as the listing's number).
Listing exported_listing(const Lot& lot, Platform platform, std::string lot_number, TimeMs now, std::string hash);

}  // namespace gavelry::domain
