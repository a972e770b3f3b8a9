#pragma once
// Money on the wire is a JSON number of US dollars with at most two decimals;
// inside it is integer cents, so no amount ever passes through a double on
// the way in.

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "domain/field_limits.hpp"

namespace gavelry::codecs {

// A JSON number's text as cents: "45280.5" -> 4528050; fails for a third
// decimal, amounts below `min_cents` or above domain::kMaxMoney (every amount
// up to it is exact as a double, which is how the page's script reads it).
Result<domain::Cents> read_cents(std::string_view number_text, domain::Cents min_cents = 0);

// Cents as dollars: 4528050 -> 45280.5, 1999 -> 19.99, 1200 -> 12 (an integer).
nlohmann::ordered_json money_json(domain::Cents cents);

}  // namespace gavelry::codecs
