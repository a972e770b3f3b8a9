/*
 * Judges cell text and builds the columns that platform files share. A text check returns a
 * message, or nothing when the text passes. A column maker pairs a header with a function that
 * later turns a ListingRow into cell text, so a platform can append its own columns to the shared
 * ones.
 */
#include "platforms/listing_rules.hpp"

#include "codecs/decimal.hpp"
#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::platforms {
// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as a control.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool blank(const std::optional<std::string>& text) { return !text || domain::trim(*text).empty(); }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only the first fault found is returned: encoding, then controls, then length. An empty text
// passes, so a required field needs its own check.
std::optional<std::string> text_fault(std::string_view text, bool multi_line, std::size_t max,
                                      std::string_view platform) {
  const auto length = domain::utf8_length(text);
  if (!length) return std::string(domain::kUtf8Message);
  const bool control = std::any_of(text.begin(), text.end(), [&](char c) {
    return is_control(c) && !(multi_line && (c == '\t' || c == '\n' || c == '\r'));
  });
  if (control) return std::string(domain::kControlMessage);
  // Compares code points, not bytes: with max 100, 100 two-byte letters pass although they take
  // 200 bytes.
  if (max != 0 && *length > max) {
    return "must be at most " + std::to_string(max) + " characters long for " + std::string(platform);
  }
  return std::nullopt;
}

std::string joined(std::span<const std::string_view> values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) out += std::string(i ? ", " : "") + std::string(values[i]);
  return out;
}

std::string one_of(std::span<const std::string_view> values) { return "must be one of " + joined(values); }

std::vector<Choice> choices_of(std::span<const std::string_view> values) {
  std::vector<Choice> out;
  for (const std::string_view value : values) out.push_back({std::string(value), std::string(value)});
  return out;
}

std::string dollars(domain::Cents cents) { return codecs::format_scaled(cents, 2); }

std::string optional_dollars(const std::optional<domain::Cents>& cents) { return cents ? dollars(*cents) : ""; }

Column lot_number_column(std::string header) {
  return {std::move(header), "", [](const ListingRow& row) { return row.lot_number; }};
}
Column title_column(std::string header) {
  return {std::move(header), "title", [](const ListingRow& row) { return row.title; }};
}
Column description_column(std::string header) { return text_column(std::move(header), "description", &ListingRow::description); }
Column quantity_column(std::string header) {
  return {std::move(header), "", [](const ListingRow& row) { return std::to_string(row.quantity); }};
}
// The lambda copies the member pointer, but the column's field is only a view, so its text must
// outlive the Column; a literal does.
Column text_column(std::string header, std::string_view field, std::optional<std::string> ListingRow::*member) {
  return {std::move(header), field, [member](const ListingRow& row) { return (row.*member).value_or(""); }};
}
Column empty_column(std::string header) {
  return {std::move(header), "", [](const ListingRow&) { return std::string(); }};
}

std::vector<Column> catalog_columns(std::string lot_number, std::string title, std::string description) {
  return {lot_number_column(std::move(lot_number)), title_column(std::move(title)),
          description_column(std::move(description)), quantity_column("Quantity")};
}

// Only the first character counts, so "-5" is flagged and " =A1" is not. The empty test must come
// first, since front() on an empty view is undefined.
bool runs_as_formula(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

}  // namespace gavelry::platforms
