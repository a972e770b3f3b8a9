#pragma once
// GET /api/platforms: what the page needs to show and check each platform
// that takes listing files, from the platforms' own descriptions, so that the
// page keeps no copy of a list or a limit.

#include <nlohmann/json.hpp>

namespace gavelry::api {

// {"platforms": [{platform, name, path, limits, numbering, fields, settings,
//   fileNotice, uploadSteps}, ...]} in the order the program shows them.
nlohmann::ordered_json platforms_json();

}  // namespace gavelry::api
