#include "codecs/money.hpp"

#include "codecs/decimal.hpp"

namespace gavelry::codecs {

Result<domain::Cents> read_cents(std::string_view number_text, domain::Cents min_cents) {
  return read_scaled(number_text, {.scale = 2, .min = min_cents, .max = domain::kMaxMoney});
}

nlohmann::ordered_json money_json(domain::Cents cents) {
  if (cents % 100 == 0) return cents / 100;
  // The nearest double to cents/100, which the writer prints in the shortest
  // form that reads back as that double: "19.99", never "19.989999999999998".
  return static_cast<double>(cents) / 100.0;
}

}  // namespace gavelry::codecs
