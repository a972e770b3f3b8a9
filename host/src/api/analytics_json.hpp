#pragma once
// GET /api/analytics: its query (the period's length in days) and its answer.

#include <vector>

#include <nlohmann/json.hpp>

#include "api/request_target.hpp"
#include "core/result.hpp"
#include "domain/analytics.hpp"

namespace gavelry::api {

// The parts the current period's revenue is shown in.
inline constexpr int kTrendBuckets = 4;

// days=7, 30 or 90; anything else (absent, repeated, another number) fails
// with InvalidArgument naming "days". Other parameters are ignored.
Result<int> read_analytics_days(const std::vector<QueryParam>& query);

// {days, from, to, current, previous, trend, platforms}, money in dollars,
// rates and averages with one decimal.
nlohmann::ordered_json analytics_json(const domain::Analytics& analytics, int days);

}  // namespace gavelry::api
