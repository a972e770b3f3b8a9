/*
 * Describes the marketplaces as JSON by asking each registered one for its limits, fields,
 * settings and texts. platforms_json walks the registry and keeps its order in the list, while
 * fields_json serves both the listing fields and the settings, so the two have the same shape.
 * Empty hints and notices are written as null rather than left out, so a reader finds the same
 * keys on each entry.
 */
#include "api/platforms_json.hpp"

#include "platforms/registry.hpp"

namespace gavelry::api {
namespace {

using nlohmann::ordered_json;

// Zero is taken as no value given, and a default-made JSON value is null.
ordered_json or_null(std::size_t value) { return value == 0 ? ordered_json() : ordered_json(value); }

ordered_json fields_json(const std::vector<platforms::FieldSpec>& fields) {
  ordered_json out = ordered_json::array();
  for (const platforms::FieldSpec& field : fields) {
    // Made an array at once, since a default value would be written as null when there are no
    // choices.
    ordered_json choices = ordered_json::array();
    for (const platforms::Choice& choice : field.choices) {
      choices.push_back({{"value", choice.value}, {"label", choice.label}});
    }
    out.push_back({{"name", field.name},
                   {"label", field.label},
                   {"required", field.required},
                   {"hint", field.hint.empty() ? ordered_json() : ordered_json(field.hint)},
                   {"choices", std::move(choices)},
                   {"choicesOnly", field.choices_only},
                   {"maxLength", or_null(field.max_length)}});
  }
  return out;
}

std::string_view numbering_name(platforms::Numbering numbering) {
  switch (numbering) {
    case platforms::Numbering::LotId: return "LOT_ID";
    case platforms::Numbering::Digits: return "DIGITS";
    case platforms::Numbering::Catalog: return "CATALOG";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn of a new one left out.
  return "LOT_ID";
}

}  // namespace

ordered_json platforms_json() {
  ordered_json list = ordered_json::array();
  for (const platforms::Marketplace* platform : platforms::marketplaces()) {
    const platforms::ListingLimits limits = platform->limits();
    list.push_back({
        {"platform", domain::to_string(platform->platform())},
        {"name", platform->name()},
        {"path", platforms::path_segment(*platform)},
        {"limits",
         {{"title", limits.max_title},
          {"description", or_null(limits.max_description)},
          {"photos", or_null(limits.max_photos)},
          {"needsPhotos", limits.needs_photos},
          {"carriesReserve", limits.carries_reserve}}},
        {"numbering", numbering_name(platform->numbering())},
        {"fields", fields_json(platform->fields())},
        {"settings", fields_json(platform->settings_fields())},
        {"fileNotice", platform->file_notice().empty() ? ordered_json() : ordered_json(platform->file_notice())},
        {"uploadSteps", platform->upload_steps()},
    });
  }
  return {{"platforms", std::move(list)}};
}

}  // namespace gavelry::api
