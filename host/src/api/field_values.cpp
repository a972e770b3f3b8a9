#include "api/field_values.hpp"

#include <algorithm>

#include "api/date_time.hpp"
#include "api/decimal.hpp"

namespace gavelry::api::field {
namespace {

using Type = JsonValue::Type;

tl::unexpected<Error> invalid(std::string message) { return fail(ErrorKind::InvalidArgument, std::move(message)); }

Result<std::string> text(const JsonValue& value, const domain::TextLimit& limit) {
  if (value.type != Type::String) return invalid("must be a string");
  return domain::checked_text(limit, value.text);
}

Result<std::int64_t> json_number(const JsonValue& value, const domain::NumberLimit& limit) {
  if (value.type != Type::Number) return invalid("must be a number");
  return number(value.text, limit);
}

template <class Enum, std::size_t N>
std::string one_of(const std::array<Enum, N>& values) {
  std::string message = "must be one of ";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) message += ", ";
    message += domain::to_string(values[i]);
  }
  return message;
}

}  // namespace

Result<std::int64_t> number(std::string_view number_text, const domain::NumberLimit& limit) {
  return read_scaled(number_text,
                     {.scale = limit.decimals, .min = limit.min, .max = limit.max, .out_of_range = limit.message});
}

std::string one_of_platforms() { return one_of(domain::kPlatforms); }
std::string one_of_statuses() { return one_of(domain::kStatuses); }

Result<std::string> title(const JsonValue& value) { return text(value, domain::kTitle); }
Result<std::string> description(const JsonValue& value) { return text(value, domain::kDescription); }
Result<std::string> bidder_id(const JsonValue& value) { return text(value, domain::kBidderId); }
Result<std::string> bidder_name(const JsonValue& value) { return text(value, domain::kBidderName); }
Result<std::string> winner_name(const JsonValue& value) { return text(value, domain::kWinnerName); }

Result<domain::Platform> platform(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  if (const auto parsed = domain::parse_platform(value.text)) return *parsed;
  return invalid(one_of_platforms());
}

Result<domain::LotStatus> status(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  if (const auto parsed = domain::parse_status(value.text)) return *parsed;
  return invalid(one_of_statuses());
}

Result<domain::Cents> starting_price(const JsonValue& value) { return json_number(value, domain::kStartingPrice); }
Result<domain::Cents> reserve_price(const JsonValue& value) { return json_number(value, domain::kReservePrice); }
Result<domain::Cents> winning_bid(const JsonValue& value) { return json_number(value, domain::kWinningBid); }
Result<domain::Cents> bid_amount(const JsonValue& value) { return json_number(value, domain::kBidAmount); }
Result<std::int64_t> item_count(const JsonValue& value) { return json_number(value, domain::kItemCount); }

Result<domain::TimeMs> date_time(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  return parse_date_time(value.text);
}

Result<bool> flag(const JsonValue& value) {
  if (value.type != Type::Boolean) return invalid("must be true or false");
  return value.text == "true";
}

}  // namespace gavelry::api::field
