#include "api/photo_order.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

#include "domain/photos.hpp"

namespace gavelry::api {
namespace {

std::optional<domain::RecordId> photo_id(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto id = value.get<std::uint64_t>();
    if (id >= 1 && id <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<domain::RecordId>(id);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  domain::RecordId id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || text[0] == '0' || error != std::errc{} || end != text.data() + text.size() || id < 1) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

Result<std::vector<domain::RecordId>> read_photo_order(std::string_view text) {
  const auto body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    return fail(ErrorKind::InvalidArgument, "The body is not a JSON object.");
  }
  const auto refuse = [](std::string message) {
    return fail(Error{ErrorKind::InvalidArgument, "The order has invalid fields.", {{"order", std::move(message)}}});
  };
  const auto order = body.find("order");
  if (order == body.end() || !order->is_array()) return refuse("order must be a list of the lot's photo ids");
  if (order->size() > static_cast<std::size_t>(domain::kMaxPhotos)) {
    return refuse("order must name at most " + std::to_string(domain::kMaxPhotos) + " photos");
  }
  std::vector<domain::RecordId> ids;
  for (const auto& value : *order) {
    const auto id = photo_id(value);
    if (!id) return refuse("order must hold photo ids, such as \"12\"");
    ids.push_back(*id);
  }
  return ids;
}

}  // namespace gavelry::api
