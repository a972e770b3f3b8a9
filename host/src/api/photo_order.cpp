/*
 * Reads a photo order from JSON text into record ids, in the order given, stopping at the first
 * fault.
 */
#include "api/photo_order.hpp"

#include <nlohmann/json.hpp>

#include "api/field_values.hpp"
#include "domain/photos.hpp"

namespace gavelry::api {

Result<std::vector<domain::RecordId>> read_photo_order(std::string_view text) {
  const auto body = nlohmann::ordered_json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    return fail(ErrorKind::InvalidArgument, "The body is not a JSON object.");
  }
  // Naming the field sets these refusals apart from the one above, which carries none.
  const auto refuse = [](std::string message) {
    return fail(Error{ErrorKind::InvalidArgument, "The order has invalid fields.", {{"order", std::move(message)}}});
  };
  const auto order = body.find("order");
  if (order == body.end() || !order->is_array()) return refuse("order must be a list of the lot's photo ids");
  // Checked before the ids are read, so an oversized list costs no conversions.
  if (order->size() > static_cast<std::size_t>(domain::kMaxPhotos)) {
    return refuse("order must name at most " + std::to_string(domain::kMaxPhotos) + " photos");
  }
  std::vector<domain::RecordId> ids;
  for (const auto& value : *order) {
    const auto id = field::record_id(value);
    if (!id) return refuse("order must hold photo ids, such as \"12\"");
    ids.push_back(*id);
  }
  // Shape and count are all that is checked here: an empty list or a repeated id passes.
  return ids;
}

}  // namespace gavelry::api
