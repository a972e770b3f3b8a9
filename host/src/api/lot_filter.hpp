#pragma once
// The query of GET /api/lots: status, platform, limit and offset.

#include <vector>

#include "api/routes.hpp"
#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

inline constexpr std::int64_t kMaxListLimit = 1000;

// An empty value means "not set"; other parameters are ignored. Fails with
// InvalidArgument naming each bad or repeated parameter.
Result<domain::LotFilter> read_lot_filter(const std::vector<QueryParam>& query);

}  // namespace gavelry::api
