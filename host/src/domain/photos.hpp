#pragma once
// A lot's photos: their records and the rules of their order. The first
// photo is the lot's cover; positions run 1..n without a gap.

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// As many as the most generous platform takes.
inline constexpr std::int64_t kMaxPhotos = 24;

struct Photo {
  RecordId id = 0;
  RecordId lot_id = 0;
  std::int64_t position = 0;  // 1 is the cover
  std::int64_t width = 0;     // of the display copy
  std::int64_t height = 0;
  std::int64_t bytes = 0;     // the display copy's size
  std::string source_hash;    // of the bytes as uploaded: the same file twice is one photo
  TimeMs created_at = 0;

  bool operator==(const Photo&) const = default;
};

// A processed photo on its way into the store.
struct NewPhoto {
  std::string source_hash;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<std::uint8_t> display;  // JPEG
  std::vector<std::uint8_t> thumb;    // JPEG
};

enum class PhotoSize { Display, Thumb };

// Conflict when a lot holding `count` photos can take no more.
Result<void> check_room_for_photo(std::int64_t count);

// InvalidArgument (on the field "order") unless `order` names every photo
// of `current` exactly once.
Result<void> check_photo_order(const std::vector<Photo>& current, const std::vector<RecordId>& order);

}  // namespace gavelry::domain
