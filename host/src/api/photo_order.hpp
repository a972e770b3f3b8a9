#pragma once
// The body of PATCH /api/lots/{id}/photos: {"order": [photoId, ...]}, the
// ids as the wire gives them (strings of digits; plain integers are taken too).

#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

// InvalidArgument without fields when the text is not a JSON object (400);
// with the field "order" when the order is missing or not a list of ids (422).
Result<std::vector<domain::RecordId>> read_photo_order(std::string_view text);

}  // namespace gavelry::api
