#pragma once
// The results import's saved column mappings on the wire and in the store:
// {"mappings": [{"name", "header", "platform", "columns": {"lotNumber",
// "title", "price", "buyer", "date"}}]}. A PUT sends the whole list.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/report_formats.hpp"
#include "core/result.hpp"

namespace gavelry::api {

// InvalidArgument without fields when `text` is no such JSON object (400);
// with every offending member otherwise (422).
Result<std::vector<ColumnMapping>> read_mappings(std::string_view text);

nlohmann::ordered_json mappings_json(const std::vector<ColumnMapping>& mappings);

}  // namespace gavelry::api
