#pragma once
// RFC 4180 text built record by record: CRLF after every record; a field
// that holds a comma, a quote, CR or LF is quoted, its quotes doubled.

#include <string>
#include <string_view>

namespace gavelry::codecs {

class CsvWriter {
 public:
  // Text a person typed: guarded against formula injection (guard_formula).
  CsvWriter& text(std::string_view value);
  // A value this program wrote (a number, a time, a name from a fixed set).
  CsvWriter& plain(std::string_view value);
  CsvWriter& empty() { return plain({}); }
  // Ends the record.
  void end_row();

  std::string take() { return std::move(out_); }

 private:
  void separate();

  std::string out_;
  bool row_started_ = false;
};

}  // namespace gavelry::codecs
