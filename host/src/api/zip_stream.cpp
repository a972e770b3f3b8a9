/*
 * Feeds an archive to its reader piece by piece: read() copies from two buffers, first head_, then
 * data_, and calls advance() whenever both are used up. advance() loads the next entry or, after
 * the last one, the closing records, built from the CRCs gathered on the way. A failed advance()
 * is stored and ends the stream for good.
 */
#include "api/zip_stream.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <string>
#include <utility>

namespace gavelry::api {
namespace {

// libdeflate's CRC-32 (folded with carry-less multiplies where the CPU has
// them) runs at memory speed; zlib's took 0.8 s a gigabyte here, as long as
// the rest of an export together.
std::uint32_t crc_of(std::span<const std::uint8_t> bytes) {
  return libdeflate_crc32(0, bytes.data(), bytes.size());
}

}  // namespace

ZipStream::ZipStream(ZipLayout layout, std::unique_ptr<ZipContents> contents)
    : layout_(std::move(layout)), contents_(std::move(contents)) {
  crcs_.reserve(layout_.items.size());
}

Result<void> ZipStream::advance() {
  head_.clear();
  head_at_ = 0;
  // The old span is dropped first because the bytes() call below ends its validity.
  data_ = {};
  data_at_ = 0;
  if (next_entry_ == layout_.items.size()) {
    head_ = archive_end(layout_, crcs_);
    end_made_ = true;
    return {};
  }
  const std::size_t index = next_entry_++;
  const ZipItem& item = layout_.items[index];
  Result<std::span<const std::uint8_t>> bytes = contents_->bytes(index);
  if (!bytes) {
    return fail(bytes.error().kind, "the ZIP entry \"" + item.name + "\" could not be read: " + bytes.error().message);
  }
  // size() has already announced the layout's total, so an entry of another length would make the
  // body disagree with it.
  if (bytes->size() != item.size) {
    return fail(ErrorKind::Conflict, "the ZIP entry \"" + item.name + "\" holds " + std::to_string(bytes->size()) +
                                         " bytes, not the " + std::to_string(item.size) + " planned");
  }
  // Pushed in entry order, so crcs_[i] belongs to items[i] when archive_end() reads them.
  crcs_.push_back(crc_of(*bytes));
  head_ = local_header(layout_, index, crcs_.back());
  data_ = *bytes;
  return {};
}

Result<std::size_t> ZipStream::read(std::span<std::uint8_t> out) {
  if (failed_) return fail(*failed_);
  std::size_t written = 0;
  // With 40 header bytes and 500 data bytes left, a 100-byte `out` takes 40, then 60, and the next
  // call resumes at data_at_ 60.
  while (written < out.size()) {
    if (head_at_ < head_.size()) {
      const std::size_t n = std::min(out.size() - written, head_.size() - head_at_);
      std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(head_at_), n, out.begin() + written);
      head_at_ += n;
      written += n;
    } else if (data_at_ < data_.size()) {
      const std::size_t n = std::min(out.size() - written, data_.size() - data_at_);
      std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(data_at_), n, out.begin() + written);
      data_at_ += n;
      written += n;
    } else if (end_made_) {
      break;
    } else if (Result<void> next = advance(); !next) {
      failed_ = std::move(next.error());
      return fail(*failed_);
    }
  }
  return written;
}

}  // namespace gavelry::api
