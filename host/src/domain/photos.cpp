/*
 * Checks that a lot can take another photo and that a proposed order fits its photos; neither
 * check changes anything.
 */
#include "domain/photos.hpp"

#include <algorithm>
#include <unordered_set>

namespace gavelry::domain {

Result<void> check_room_for_photo(std::int64_t count) {
  // 23 photos leave room for one more; 24 do not.
  if (count >= kMaxPhotos) {
    return fail(ErrorKind::Conflict,
                "The lot already has " + std::to_string(kMaxPhotos) + " photos; delete one to add another.");
  }
  return {};
}

Result<void> check_photo_order(const std::vector<Photo>& current, const std::vector<RecordId>& order) {
  const auto refuse = [](std::string message) {
    return fail(Error{ErrorKind::InvalidArgument, "The order has invalid fields.", {{"order", std::move(message)}}});
  };
  std::unordered_set<RecordId> named;
  for (const RecordId id : order) {
    if (!named.insert(id).second) return refuse("order must name each photo once; " + std::to_string(id) + " is twice");
    const bool known = std::any_of(current.begin(), current.end(), [&](const Photo& p) { return p.id == id; });
    if (!known) return refuse("order names " + std::to_string(id) + ", which is not a photo of this lot");
  }
  // The loop left only distinct ids that belong to the lot, so equal counts mean none is missing.
  // With photos 1, 2, 3, the order 3, 1 passes the loop and fails here, 2 against 3.
  if (named.size() != current.size()) {
    return refuse("order must name all " + std::to_string(current.size()) + " photos of the lot");
  }
  return {};
}

}  // namespace gavelry::domain
