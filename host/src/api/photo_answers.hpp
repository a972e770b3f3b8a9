#pragma once
// The answers of a lot's photos: upload (decoded, turned upright, stripped and
// shrunk before anything is stored), list, order, the stored copies with
// validators for caching, and delete.

#include "domain/photos.hpp"
#include "serve/http_types.hpp"
#include "store/store.hpp"

namespace gavelry::api {

// POST /api/lots/{id}/photos: the image bytes as the body. 201 with the new
// photo, 200 with the photo already made from the same bytes; 413, 415, 422,
// 409 or 404 with nothing stored.
serve::Response add_photo_answer(store::Store& store, const serve::Request& request, domain::RecordId lot_id,
                                 domain::TimeMs now);
serve::Response list_photos_answer(store::Store& store, domain::RecordId lot_id);
// PATCH /api/lots/{id}/photos with {"order": [...]}.
serve::Response reorder_photos_answer(store::Store& store, const serve::Request& request, domain::RecordId lot_id);
// GET /api/photos/{id} and /thumb: a photo's bytes never change under its id,
// so they may be cached for good; If-None-Match is answered 304.
serve::Response photo_file_answer(store::Store& store, const serve::Request& request, domain::RecordId photo_id,
                                  domain::PhotoSize size);
serve::Response delete_photo_answer(store::Store& store, domain::RecordId photo_id);

}  // namespace gavelry::api
