#pragma once
// RFC 4180 text read into records, strictly: a quote may only open a field or
// be doubled inside a quoted one. CRLF, LF or CR end a record; a leading UTF-8
// byte-order mark is skipped; nothing is trimmed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gavelry::codecs {

struct CsvRecord {
  std::int64_t row = 0;  // the record's number in the file, from 1
  std::vector<std::string> cells;
};

// Where reading stopped: the record and the cell (from 0) it was in.
struct CsvFault {
  std::int64_t row = 0;
  std::size_t cell = 0;
  std::string message;
};

struct CsvTable {
  // Every record read, blank ones (no cell holds anything) left out but
  // counted in the row numbers.
  std::vector<CsvRecord> records;
  std::optional<CsvFault> fault;  // the records are those before it
};

CsvTable read_csv(std::string_view text);

}  // namespace gavelry::codecs
