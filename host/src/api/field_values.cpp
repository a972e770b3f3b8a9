#include "api/field_values.hpp"

#include <algorithm>

#include "api/date_time.hpp"
#include "api/decimal.hpp"
#include "api/money.hpp"

namespace gavelry::api::field {
namespace {

using Type = JsonValue::Type;

tl::unexpected<Error> invalid(std::string message) { return fail(ErrorKind::InvalidArgument, std::move(message)); }

bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

Result<std::string> text(const JsonValue& value, std::size_t max_code_points, bool may_be_blank) {
  if (value.type != Type::String) return invalid("must be a string");
  if (!may_be_blank && is_blank(value.text)) return invalid("must not be blank");
  if (code_points(value.text) > max_code_points) {
    return invalid("must be at most " + std::to_string(max_code_points) + " characters long");
  }
  return value.text;
}

Result<std::string_view> number_text(const JsonValue& value) {
  if (value.type != Type::Number) return invalid("must be a number");
  return std::string_view(value.text);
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

std::size_t code_points(std::string_view utf8) {
  // The parser has checked the UTF-8: count every byte but continuations.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string one_of_platforms() { return one_of(domain::kPlatforms); }
std::string one_of_statuses() { return one_of(domain::kStatuses); }

Result<std::string> title(const JsonValue& value) { return text(value, kMaxTitle, false); }
Result<std::string> description(const JsonValue& value) { return text(value, kMaxDescription, true); }
Result<std::string> bidder_id(const JsonValue& value) { return text(value, kMaxBidderId, false); }
Result<std::string> name(const JsonValue& value) { return text(value, kMaxName, true); }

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

Result<domain::Cents> price(const JsonValue& value) {
  return number_text(value).and_then([](std::string_view t) { return read_cents(t); });
}

Result<domain::Cents> bid_amount(const JsonValue& value) {
  return number_text(value).and_then([](std::string_view t) { return read_cents(t, 1); });
}

Result<std::int64_t> item_count(const JsonValue& value) {
  return number_text(value).and_then(
      [](std::string_view t) { return read_scaled(t, {.scale = 0, .min = 1, .max = kMaxItemCount}); });
}

Result<domain::TimeMs> date_time(const JsonValue& value) {
  if (value.type != Type::String) return invalid("must be a string");
  return parse_date_time(value.text);
}

Result<bool> flag(const JsonValue& value) {
  if (value.type != Type::Boolean) return invalid("must be true or false");
  return value.text == "true";
}

}  // namespace gavelry::api::field
