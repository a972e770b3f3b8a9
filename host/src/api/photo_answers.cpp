/*
 * Answers the requests on a lot's photos by turning store results, and the faults of a body or an
 * image, into HTTP responses. Nothing is kept here between calls: the store holds the state, and
 * its errors go through problem_for. An upload passes from body to hash to the lot's list before
 * the image is processed and stored. A stored copy goes out with a tag made from the hash of the
 * uploaded bytes, which a client can send back to be spared the body.
 */
#include "api/photo_answers.hpp"

#include <span>
#include <string>
#include <string_view>

#include "api/json_writing.hpp"
#include "api/photo_order.hpp"
#include "api/problem.hpp"
#include "api/request_body.hpp"
#include "photo/photo.hpp"

namespace gavelry::api {
namespace {

using nlohmann::ordered_json;

// max-age is a year in seconds (365 x 86400); private keeps the copy out of shared caches, and
// immutable spares a reload from asking again.
constexpr std::string_view kImageCacheControl = "private, max-age=31536000, immutable";

ordered_json photos_json(const std::vector<domain::Photo>& photos) {
  ordered_json out = ordered_json::array();
  for (const auto& photo : photos) out.push_back(photo_json(photo));
  return out;
}

serve::Response photo_answer(int status, const domain::Photo& photo) {
  serve::Response response = json_response(status, photo_json(photo));
  response.headers.push_back({"Location", "/api/photos/" + std::to_string(photo.id)});
  return response;
}

// Whether an If-None-Match list names `tag` (or is "*").
bool matches(const std::string* if_none_match, std::string_view tag) {
  if (if_none_match == nullptr) return false;
  std::string_view list = *if_none_match;
  while (!list.empty()) {
    const auto comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    const auto first = item.find_first_not_of(" \t");
    item = first == std::string_view::npos ? std::string_view{} : item.substr(first);
    // An item of blanks is already empty here: find_last_not_of gives npos, npos + 1 wraps to 0,
    // and the item stays empty.
    item = item.substr(0, item.find_last_not_of(" \t") + 1);
    // If-None-Match compares weakly, so W/"x" names the same tag as "x".
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == "*" || item == tag) return true;
    // Without this, comma + 1 would wrap to 0 after the last item and the loop would never end.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

serve::Response add_photo_answer(store::Store& store, const serve::Request& request, domain::RecordId lot_id,
                                 domain::TimeMs now) {
  const auto body = RequestBody::admit(request, kPhotoBody);
  if (!body) return body.error();
  const std::span<const std::uint8_t> bytes = body->bytes();
  const std::string hash = photo::content_hash(bytes);

  // The same file again, or a lot that is gone or full, is answered before
  // the image is decoded; the store checks both again as it writes.
  auto photos = store.list_photos(lot_id);
  if (!photos) return problem_for(photos.error());
  for (const auto& photo : *photos) {
    if (photo.source_hash == hash) return photo_answer(200, photo);
  }
  if (auto room = domain::check_room_for_photo(static_cast<std::int64_t>(photos->size())); !room) {
    return problem_for(room.error());
  }

  auto processed = photo::process(bytes);
  if (!processed) {
    // problem_for would answer 500 for Unsupported, so the image's own refusals are mapped here
    // first.
    const Error& error = processed.error();
    if (error.kind == ErrorKind::Unsupported) return problem(415, error.message);
    if (error.kind == ErrorKind::InvalidArgument) return problem(422, error.message);
    return problem_for(error);
  }
  domain::NewPhoto fresh{hash, processed->width, processed->height, std::move(processed->display),
                         std::move(processed->thumb)};
  auto added = store.add_photo(lot_id, fresh, now);
  if (!added) return problem_for(added.error());
  // created is false when the store finds the photo there after all, for instance because a like
  // upload finished since the list was read.
  return photo_answer(added->created ? 201 : 200, added->photo);
}

serve::Response list_photos_answer(store::Store& store, domain::RecordId lot_id) {
  auto photos = store.list_photos(lot_id);
  if (!photos) return problem_for(photos.error());
  return json_response(200, photos_json(*photos));
}

serve::Response reorder_photos_answer(store::Store& store, const serve::Request& request, domain::RecordId lot_id) {
  const auto order = read_json_body(request, read_photo_order);
  if (!order) return order.error();
  auto ordered = store.reorder_photos(lot_id, *order);
  if (!ordered) return problem_for(ordered.error());
  return json_response(200, photos_json(*ordered));
}

serve::Response photo_file_answer(store::Store& store, const serve::Request& request, domain::RecordId photo_id,
                                  domain::PhotoSize size) {
  // The tag needs the stored hash, so the file is fetched even when the answer turns out to be
  // 304.
  auto file = store.photo_file(photo_id, size);
  if (!file) return problem_for(file.error());
  // The uploaded bytes' hash names the stored copy: a store restored from a
  // backup that gave the id to another photo gives it another tag too.
  const std::string tag =
      "\"" + file->source_hash.substr(0, 32) + (size == domain::PhotoSize::Thumb ? "-t" : "-d") + "\"";
  serve::Response response{.status = 200,
                           .headers = {{"ETag", tag},
                                       {"Cache-Control", std::string(kImageCacheControl)},
                                       {"X-Content-Type-Options", "nosniff"}},
                           .body = {}};
  // The tag and the caching headers go out with a 304 as well; the type and the bytes are added
  // only past this point.
  if (matches(request.header("If-None-Match"), tag)) {
    response.status = 304;
    return response;
  }
  response.headers.push_back({"Content-Type", "image/jpeg"});
  response.body = std::move(file->bytes);
  return response;
}

serve::Response delete_photo_answer(store::Store& store, domain::RecordId photo_id) {
  if (auto deleted = store.delete_photo(photo_id); !deleted) return problem_for(deleted.error());
  return {.status = 204, .headers = {{"Cache-Control", "no-store"}}, .body = {}};
}

}  // namespace gavelry::api
