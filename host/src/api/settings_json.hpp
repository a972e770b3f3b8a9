#pragma once
// The settings on the wire: one JSON object of `notifications`,
// `photoBaseUrl` and `platforms` (each platform's defaults by its wire name).
// A PUT sends the whole object; a member left out takes its default.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "domain/settings.hpp"

namespace gavelry::api {

// InvalidArgument without fields when `text` is no JSON object (400); with
// every offending member otherwise (422), including members that are not
// settings (an API key, say, which is never kept).
Result<domain::Settings> read_settings(std::string_view text);

// Settings as the store kept them: their members read, but not held to
// today's rules, so that a value a newer rule refuses (an eBay auction
// "GTC", say) shows where the user can mend it instead of failing every
// answer that reads the settings. Every default when nothing was saved yet.
Result<domain::Settings> read_saved_settings(const std::optional<std::string>& document);

nlohmann::ordered_json settings_json(const domain::Settings& settings);

}  // namespace gavelry::api
