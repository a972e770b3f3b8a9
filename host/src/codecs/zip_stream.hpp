#pragma once
// An export's ZIP archive made as it is read: each entry's bytes fetched when
// the reader reaches it, its CRC-32 taken, its local header written, then the
// bytes; the central directory and the end records last. A few entries'
// bytes are held at a time, whatever the archive's size.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "codecs/zip_archive.hpp"
#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::codecs {

// An entry's bytes, and whatever keeps them alive (nothing when they outlive
// the stream).
struct EntryBytes {
  std::shared_ptr<const void> owner;
  std::span<const std::uint8_t> bytes;
};

// Where the entries' bytes come from: asked for each once, in order, on the
// stream's own reader thread.
class ZipContents {
 public:
  virtual ~ZipContents() = default;
  // Entry `index`'s bytes. A failure, or bytes of another size than the
  // layout's, fails the archive.
  virtual Result<EntryBytes> bytes(std::size_t index) = 0;
};

// A reader thread fetches the next entries and takes their CRC-32 while the
// one before goes out, so that reading the store and sending overlap; it
// keeps at most kReadAhead entries waiting, and stops when the stream goes.
class ZipStream final : public serve::BodyStream {
 public:
  static constexpr std::size_t kReadAhead = 2;

  ZipStream(ZipLayout layout, std::unique_ptr<ZipContents> contents);
  ~ZipStream() override;
  ZipStream(const ZipStream&) = delete;
  ZipStream& operator=(const ZipStream&) = delete;

  std::uint64_t size() const override { return layout_.total_size; }
  // A failure is kept: every later read fails the same way.
  Result<std::size_t> read(std::span<std::uint8_t> out) override;

 private:
  struct Fetched {
    Result<EntryBytes> bytes;
    std::uint32_t crc = 0;
  };

  void read_ahead();
  Result<Fetched> fetch(std::size_t index);
  // The next entry's header and bytes made ready, or the archive's end.
  Result<void> advance();

  ZipLayout layout_;
  std::unique_ptr<ZipContents> contents_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Fetched> fetched_;  // in order, the reader's ahead of the sender
  bool stopping_ = false;
  std::thread reader_;  // started by the first read

  std::vector<std::uint32_t> crcs_;
  std::size_t next_entry_ = 0;
  bool end_made_ = false;
  std::vector<std::uint8_t> head_;  // a header or the end, then
  EntryBytes data_;                 // the entry's bytes, sent from
  std::size_t head_at_ = 0, data_at_ = 0;
  std::optional<Error> failed_;
};

}  // namespace gavelry::codecs
