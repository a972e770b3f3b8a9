/*
 * Sends a planned ZIP archive piece by piece while a second thread reads entries ahead. read()
 * empties head_, then data_, and calls advance() when both are used up; advance() takes the next
 * entry from the queue that read_ahead() fills, or makes the archive's end. The threads share
 * fetched_ and stopping_ under mutex_, with changed_ waking either side, and both read layout_,
 * which stays unchanged. The sending state, crcs_ included, has no lock, so calls to read() must
 * not overlap.
 */
#include "codecs/zip_stream.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <string>
#include <utility>

namespace gavelry::codecs {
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

ZipStream::~ZipStream() {
  {
    // Set under the lock so that the reader cannot miss it between testing its condition and going
    // to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The reader uses the members, so it must end before they are destroyed; a fetch already under
  // way is waited for. It is not joinable if no entry was ever asked for.
  if (reader_.joinable()) reader_.join();
}

Result<ZipStream::Fetched> ZipStream::fetch(std::size_t index) {
  const ZipItem& item = layout_.items[index];
  Result<EntryBytes> bytes = contents_->bytes(index);
  if (!bytes) {
    return fail(bytes.error().kind, "the ZIP entry \"" + item.name + "\" could not be read: " + bytes.error().message);
  }
  // Every offset was planned from item.size, so another length would shift all that follows.
  if (bytes->bytes.size() != item.size) {
    return fail(ErrorKind::Conflict, "the ZIP entry \"" + item.name + "\" holds " +
                                         std::to_string(bytes->bytes.size()) + " bytes, not the " +
                                         std::to_string(item.size) + " planned");
  }
  const std::uint32_t crc = crc_of(bytes->bytes);
  return Fetched{std::move(bytes), crc};
}

// Every entry in order, then done; the first failure is handed on and ends it.
void ZipStream::read_ahead() {
  for (std::size_t index = 0; index < layout_.items.size(); ++index) {
    {
      // The lock is released before fetching, so the sender can take queued entries during a slow
      // read.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || fetched_.size() < kReadAhead; });
      if (stopping_) return;
    }
    Result<Fetched> fetched = [&]() -> Result<Fetched> {
      // An exception leaving a thread's function would end the process, so it becomes a failed
      // entry.
      try {
        return fetch(index);
      } catch (const std::exception& thrown) {
        return fail(ErrorKind::Internal, std::string("reading a ZIP entry threw: ") + thrown.what());
      }
    }();
    const bool failed = !fetched;
    {
      const std::lock_guard lock(mutex_);
      // A failure queues behind the entries already read, which are still sent first.
      fetched_.push_back(failed ? Fetched{fail(std::move(fetched.error())), 0} : std::move(*fetched));
    }
    changed_.notify_all();
    if (failed) return;
  }
}

Result<void> ZipStream::advance() {
  head_.clear();
  head_at_ = 0;
  data_ = {};
  data_at_ = 0;
  // All CRCs are in by now. An empty archive comes here at once and starts no thread.
  if (next_entry_ == layout_.items.size()) {
    head_ = archive_end(layout_, crcs_);
    end_made_ = true;
    return {};
  }
  // A finished thread stays joinable until joined, so this starts only one.
  if (!reader_.joinable()) reader_ = std::thread([this] { read_ahead(); });
  std::optional<Fetched> fetched;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !fetched_.empty(); });
    fetched.emplace(std::move(fetched_.front()));
    fetched_.pop_front();
  }
  changed_.notify_all();
  if (!fetched->bytes) return fail(std::move(fetched->bytes.error()));
  const std::size_t index = next_entry_++;
  crcs_.push_back(fetched->crc);
  head_ = local_header(layout_, index, fetched->crc);
  data_ = std::move(*fetched->bytes);
  return {};
}

// Returns less than out.size() only at the archive's end. A failure takes the place of the count,
// even when this call has already copied some bytes.
Result<std::size_t> ZipStream::read(std::span<std::uint8_t> out) {
  if (failed_) return fail(*failed_);
  std::size_t written = 0;
  while (written < out.size()) {
    if (head_at_ < head_.size()) {
      const std::size_t n = std::min(out.size() - written, head_.size() - head_at_);
      std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(head_at_), n, out.begin() + written);
      head_at_ += n;
      written += n;
    } else if (data_at_ < data_.bytes.size()) {
      const std::size_t n = std::min(out.size() - written, data_.bytes.size() - data_at_);
      std::copy_n(data_.bytes.begin() + static_cast<std::ptrdiff_t>(data_at_), n, out.begin() + written);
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

}  // namespace gavelry::codecs
