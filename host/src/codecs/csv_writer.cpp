/*
 * Builds CSV text by appending to one string, with a flag that tells whether the next field needs
 * a comma before it.
 */
#include "codecs/csv_writer.hpp"

#include "codecs/formula_guard.hpp"

namespace gavelry::codecs {

void CsvWriter::separate() {
  if (row_started_) out_ += ',';
  row_started_ = true;
}

CsvWriter& CsvWriter::text(std::string_view value) { return plain(guard_formula(value)); }

CsvWriter& CsvWriter::plain(std::string_view value) {
  separate();
  // For example, a"b becomes "a""b", while an empty value adds nothing beyond its separator.
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out_ += value;
    return *this;
  }
  out_ += '"';
  for (const char c : value) {
    if (c == '"') out_ += '"';
    out_ += c;
  }
  out_ += '"';
  return *this;
}

void CsvWriter::end_row() {
  out_ += "\r\n";
  row_started_ = false;
}

}  // namespace gavelry::codecs
