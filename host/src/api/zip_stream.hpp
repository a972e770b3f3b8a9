#pragma once
// An export's ZIP archive made as it is read: each entry's bytes fetched when
// the reader reaches it, its CRC-32 taken, its local header written, then the
// bytes; the central directory and the end records last. One entry's bytes
// are held at a time, whatever the archive's size.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "api/zip_archive.hpp"
#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// Where the entries' bytes come from, asked for each once, in order.
class ZipContents {
 public:
  virtual ~ZipContents() = default;
  // Entry `index`'s bytes, valid until the next call. A failure, or bytes of
  // another size than the layout's, fails the archive.
  virtual Result<std::span<const std::uint8_t>> bytes(std::size_t index) = 0;
};

class ZipStream final : public serve::BodyStream {
 public:
  ZipStream(ZipLayout layout, std::unique_ptr<ZipContents> contents);

  std::uint64_t size() const override { return layout_.total_size; }
  // A failure is kept: every later read fails the same way.
  Result<std::size_t> read(std::span<std::uint8_t> out) override;

 private:
  // The next entry's header and bytes made ready, or the archive's end.
  Result<void> advance();

  ZipLayout layout_;
  std::unique_ptr<ZipContents> contents_;
  std::vector<std::uint32_t> crcs_;
  std::size_t next_entry_ = 0;
  bool end_made_ = false;
  std::vector<std::uint8_t> head_;  // a header or the end, then
  std::span<const std::uint8_t> data_;  // the entry's bytes, sent from
  std::size_t head_at_ = 0, data_at_ = 0;
  std::optional<Error> failed_;
};

}  // namespace gavelry::api
