#include "codecs/csv_reader.hpp"

#include <csv.h>

#include <algorithm>
#include <memory>

namespace gavelry::codecs {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What libcsv's callbacks build up.
class Collector {
 public:
  static void on_field(void* data, std::size_t size, void* self) {
    static_cast<Collector*>(self)->cells_.emplace_back(static_cast<const char*>(data), size);
  }
  static void on_record_end(int terminator, void* self) { static_cast<Collector*>(self)->end_record(terminator); }

  CsvFault fault_here(std::string message) const { return {rows_ + 1, cells_.size(), std::move(message)}; }
  std::vector<CsvRecord> take() { return std::move(records_); }

 private:
  void end_record(int terminator) {
    // libcsv reports each line-end byte it meets outside a record; the LF of
    // a CRLF is the same line end as its CR.
    const bool rest_of_crlf = cells_.empty() && terminator == '\n' && last_terminator_ == '\r';
    last_terminator_ = rest_of_crlf ? 0 : terminator;
    if (rest_of_crlf) return;
    ++rows_;
    if (std::any_of(cells_.begin(), cells_.end(), [](const std::string& cell) { return !cell.empty(); })) {
      records_.push_back({rows_, std::move(cells_)});
    }
    cells_.clear();
  }

  std::vector<CsvRecord> records_;
  std::vector<std::string> cells_;
  std::int64_t rows_ = 0;
  int last_terminator_ = 0;
};

// Nothing counts as blank around a field: leading spaces are data.
int never_space(unsigned char) { return 0; }

std::string describe(int error) {
  if (error == CSV_EPARSE) {
    return "has a quote out of place: a quoted cell must start with its quote, end with one before the next "
           "comma or line end, and double every quote inside";
  }
  return std::string("cannot be read: ") + csv_strerror(error);
}

}  // namespace

CsvTable read_csv(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    return {{}, CsvFault{1, 0, "cannot be read: out of memory"}};
  }
  const std::unique_ptr<csv_parser, decltype(&csv_free)> owned(&parser, csv_free);
  csv_set_space_func(&parser, never_space);
  // libcsv grows a field's buffer by this many bytes at a time, which makes a
  // long cell cost time quadratic in its length. No cell is longer than the
  // text: one block of that size is the only one it will ever need (and is
  // only touched as far as the longest cell reaches).
  csv_set_blk_size(&parser, text.size() + 1);

  Collector collector;
  CsvTable table;
  if (csv_parse(&parser, text.data(), text.size(), Collector::on_field, Collector::on_record_end, &collector) !=
      text.size()) {
    table.fault = collector.fault_here(describe(csv_error(&parser)));
  } else if (csv_fini(&parser, Collector::on_field, Collector::on_record_end, &collector) != 0) {
    table.fault = collector.fault_here("ends inside a quoted cell: its closing quote is missing");
  }
  table.records = collector.take();
  return table;
}

}  // namespace gavelry::codecs
