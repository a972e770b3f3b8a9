#pragma once
// The settings on the wire: one JSON object of `notifications`,
// `photoBaseUrl` and `platforms` (each platform's defaults by its wire name).
// A PUT sends the whole object; a member left out takes its default.

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/result.hpp"
#include "domain/settings.hpp"

namespace gavelry::api {

// InvalidArgument without fields when `text` is no JSON object (400); with
// every offending member otherwise (422), including members that are not
// settings (an API key, say, which is never kept).
Result<domain::Settings> read_settings(std::string_view text);

nlohmann::ordered_json settings_json(const domain::Settings& settings);

}  // namespace gavelry::api
