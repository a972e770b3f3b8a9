#include "api/lot_filter.hpp"

#include <algorithm>
#include <array>

#include "api/decimal.hpp"
#include "api/field_values.hpp"

namespace gavelry::api {
namespace {

constexpr std::int64_t kMaxOffset = 1'000'000'000'000'000;

// Plain decimal digits only: a query is not JSON, so no "1e2" or "-0".
Result<std::int64_t> read_count(std::string_view text, std::int64_t min, std::int64_t max) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) {
    return fail(ErrorKind::InvalidArgument, "must be a whole number");
  }
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  return read_scaled(text, {.scale = 0, .min = min, .max = max});
}

}  // namespace

Result<domain::LotFilter> read_lot_filter(const std::vector<QueryParam>& query) {
  domain::LotFilter filter;
  std::vector<FieldError> faults;
  constexpr std::array<std::string_view, 4> kNames = {"status", "platform", "limit", "offset"};
  for (const std::string_view name : kNames) {
    const std::string* value = nullptr;
    bool repeated = false;
    for (const QueryParam& param : query) {
      if (param.name != name || param.value.empty()) continue;
      if (value) repeated = true;
      value = &param.value;
    }
    if (!value) continue;
    if (repeated) {
      faults.push_back({std::string(name), "is given more than once"});
      continue;
    }
    if (name == "status") {
      filter.status = domain::parse_status(*value);
      if (!filter.status) faults.push_back({"status", field::one_of_statuses()});
    } else if (name == "platform") {
      filter.platform = domain::parse_platform(*value);
      if (!filter.platform) faults.push_back({"platform", field::one_of_platforms()});
    } else if (name == "limit") {
      if (auto n = read_count(*value, 1, kMaxListLimit)) filter.limit = *n;
      else faults.push_back({"limit", n.error().message});
    } else if (auto n = read_count(*value, 0, kMaxOffset)) {
      filter.offset = *n;
    } else {
      faults.push_back({"offset", n.error().message});
    }
  }
  if (!faults.empty()) return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.", std::move(faults));
  return filter;
}

}  // namespace gavelry::api
