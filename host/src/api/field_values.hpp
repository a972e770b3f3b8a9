#pragma once
// One request field's JSON value turned into its domain value. Each function
// fails with InvalidArgument and a message that completes "<field> ...":
// "must be a string", "must have at most 2 decimal places".

#include <cstdint>
#include <string>

#include "api/json_object.hpp"
#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::api::field {

// Longest texts, in Unicode code points.
inline constexpr std::size_t kMaxTitle = 200;
inline constexpr std::size_t kMaxDescription = 5000;
inline constexpr std::size_t kMaxBidderId = 100;
inline constexpr std::size_t kMaxName = 200;
inline constexpr std::int64_t kMaxItemCount = 1'000'000;

Result<std::string> title(const JsonValue& value);        // not blank, <= kMaxTitle
Result<std::string> description(const JsonValue& value);  // may be empty, <= kMaxDescription
Result<std::string> bidder_id(const JsonValue& value);    // not blank, <= kMaxBidderId
Result<std::string> name(const JsonValue& value);         // a bidder's or winner's name, <= kMaxName
Result<domain::Platform> platform(const JsonValue& value);
Result<domain::LotStatus> status(const JsonValue& value);
Result<domain::Cents> price(const JsonValue& value);       // dollars, >= 0
Result<domain::Cents> bid_amount(const JsonValue& value);  // dollars, >= 0.01
Result<std::int64_t> item_count(const JsonValue& value);   // 1 .. kMaxItemCount
Result<domain::TimeMs> date_time(const JsonValue& value);  // see parse_date_time
Result<bool> flag(const JsonValue& value);

// Helpers shared with the query parameters.
std::size_t code_points(std::string_view utf8);
std::string one_of_platforms();  // "must be one of WHATNOT, HIBID, ..."
std::string one_of_statuses();

}  // namespace gavelry::api::field
