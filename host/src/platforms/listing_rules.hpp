#pragma once
// The small rules and cell makers every platform's file shares: text a cell
// can carry, whole dollars, lists of allowed values. Pure.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/records.hpp"
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {

bool is_control(char c);  // C0 controls and DEL
bool blank(const std::optional<std::string>& text);
bool all_digits(std::string_view text);

// What refuses a text cell, if anything: broken UTF-8, control characters
// (a multi-line text keeps tabs and line breaks) or more than `max` code
// points (0: no limit) for `platform`.
std::optional<std::string> text_fault(std::string_view text, bool multi_line, std::size_t max,
                                      std::string_view platform);

// "must be one of A, B, C"
std::string one_of(std::span<const std::string_view> values);
inline bool listed(std::span<const std::string_view> values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// "A, B, C"
std::string joined(std::span<const std::string_view> values);
// Each value its own label.
std::vector<Choice> choices_of(std::span<const std::string_view> values);

// Cents as dollars with two decimals: 1250 -> "12.50".
std::string dollars(domain::Cents cents);
std::string optional_dollars(const std::optional<domain::Cents>& cents);

// The columns most files share, under each platform's own header.
Column lot_number_column(std::string header);
Column title_column(std::string header);
Column description_column(std::string header);
Column quantity_column(std::string header);
// A member that may be unset, as it is: category, condition, ...
Column text_column(std::string header, std::string_view field, std::optional<std::string> ListingRow::*member);
Column empty_column(std::string header);
// An auction house's catalog columns: the lot number, title, description
// and quantity, in that order, under the platform's headers.
std::vector<Column> catalog_columns(std::string lot_number, std::string title, std::string description);

// Whether a spreadsheet that opens the file would run the cell as a formula.
bool runs_as_formula(std::string_view cell);

}  // namespace gavelry::platforms
