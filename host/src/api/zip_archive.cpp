#include "api/zip_archive.hpp"

#include <sys/mman.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "domain/text.hpp"

namespace gavelry::api {
namespace {

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;

Error libzip_failure(std::string_view what, zip_error_t* error) {
  return Error{ErrorKind::System, "The ZIP file could not be made (" + std::string(what) + ": " +
                                      zip_error_strerror(error) + ").", {}};
}

Error libzip_failure(std::string_view what, zip_t* archive) { return libzip_failure(what, zip_get_error(archive)); }

// Why an unzip tool could not put `name` safely inside its own folder, or
// nothing when it can.
std::optional<std::string_view> unsafe_name(std::string_view name) {
  if (name.empty()) return "is empty";
  if (!domain::utf8_length(name)) return "is not UTF-8";
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) return "holds a control character";
    if (ch == '\\') return "holds a backslash";
  }
  if (name.front() == '/') return "is absolute";
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    return "starts with a drive";
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('/', start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return "has an empty folder name";
    if (part == "." || part == "..") return "has a \".\" or \"..\" part";
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

Result<void> check_names(std::span<const ZipEntry> entries) {
  std::unordered_set<std::string_view> seen;
  for (const ZipEntry& entry : entries) {
    if (const auto why = unsafe_name(entry.name)) {
      return fail(ErrorKind::InvalidArgument, "The ZIP entry \"" + entry.name + "\" " + std::string(*why) + ".");
    }
    if (!seen.insert(entry.name).second) {
      return fail(ErrorKind::InvalidArgument, "The ZIP entry \"" + entry.name + "\" is named twice.");
    }
  }
  return {};
}

// The end-of-central-directory record alone: libzip writes nothing at all for
// an archive without entries.
std::vector<std::uint8_t> empty_archive() {
  std::vector<std::uint8_t> bytes(22, 0);
  bytes[0] = 'P';
  bytes[1] = 'K';
  bytes[2] = 5;
  bytes[3] = 6;
  return bytes;
}

Result<void> add_entry(zip_t* archive, const ZipEntry& entry, std::time_t modified) {
  // freep 0: libzip reads the caller's bytes in place while it writes.
  zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
  if (source == nullptr) return fail(libzip_failure("an entry's bytes", archive));
  const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);  // zip_file_add keeps it only on success
    return fail(libzip_failure(entry.name, archive));
  }
  const auto at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0 || zip_file_set_mtime(archive, at, modified, 0) != 0) {
    return fail(libzip_failure(entry.name, archive));
  }
  return {};
}

// A hint that a large archive's buffer be backed by 2 MiB pages where the
// kernel gives them on request (transparent huge pages in "madvise" mode,
// Debian's default): filling 1 GB of fresh 4 KiB pages costs a page fault
// each, 1.2 s on a small VM, against 0.4 s in huge pages. It only advises:
// when refused, nothing changes.
void prefer_huge_pages(const std::vector<std::uint8_t>& buffer) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (buffer.capacity() < 8 * kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (start + buffer.capacity()) & ~(kHuge - 1);
  if (end > first) static_cast<void>(madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE));
}

// Where libzip writes the archive: straight into the vector handed back,
// reserved to the size a stored archive will have, so that each entry's bytes
// are copied once (libzip's own buffer source would need a second copy to
// bring its fragments together). libzip seeks back over each local header to
// fill in the CRC, so a write may land inside what is already written.
class VectorSink {
 public:
  explicit VectorSink(std::size_t expected_size) : expected_(expected_size) { zip_error_init(&error_); }
  ~VectorSink() { zip_error_fini(&error_); }
  VectorSink(const VectorSink&) = delete;
  VectorSink& operator=(const VectorSink&) = delete;

  static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    // No exception may cross libzip's C frames: running out of memory is its own error.
    try {
      return static_cast<VectorSink*>(state)->handle(data, length, command);
    } catch (const std::bad_alloc&) {
      zip_error_set(&static_cast<VectorSink*>(state)->error_, ZIP_ER_MEMORY, 0);
      return -1;
    }
  }

  std::vector<std::uint8_t> take() { return std::move(written_); }

 private:
  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->size = written_.size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_FREE: return 0;  // the sink lives on the caller's stack
      // Reading what was committed: libzip asks for it only of an archive it opens without truncating.
      case ZIP_SOURCE_OPEN: read_at_ = 0; return 0;
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_READ: {
        const std::size_t n = std::min<std::size_t>(length, written_.size() - read_at_);
        std::copy_n(written_.begin() + static_cast<std::ptrdiff_t>(read_at_), n, static_cast<std::uint8_t*>(data));
        read_at_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_SEEK: return seek(read_at_, written_.size(), data, length);
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(read_at_);
      case ZIP_SOURCE_BEGIN_WRITE:
        pending_.clear();
        pending_.reserve(expected_);
        prefer_huge_pages(pending_);
        write_at_ = 0;
        return 0;
      case ZIP_SOURCE_WRITE: return write(static_cast<const std::uint8_t*>(data), length);
      case ZIP_SOURCE_SEEK_WRITE: return seek(write_at_, pending_.size(), data, length);
      case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(write_at_);
      case ZIP_SOURCE_COMMIT_WRITE: written_ = std::move(pending_); return 0;
      case ZIP_SOURCE_ROLLBACK_WRITE: pending_ = {}; return 0;
      case ZIP_SOURCE_REMOVE: written_ = {}; return 0;
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t seek(std::size_t& at, std::size_t size, void* data, zip_uint64_t length) {
    const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, length, &error_);
    if (to < 0) return -1;
    at = static_cast<std::size_t>(to);
    return 0;
  }

  // Over what is written where libzip went back, appended past its end.
  zip_int64_t write(const std::uint8_t* bytes, zip_uint64_t length) {
    const std::size_t over = std::min<std::size_t>(length, pending_.size() - write_at_);
    std::copy_n(bytes, over, pending_.begin() + static_cast<std::ptrdiff_t>(write_at_));
    pending_.insert(pending_.end(), bytes + over, bytes + length);
    write_at_ += length;
    return static_cast<zip_int64_t>(length);
  }

  std::size_t expected_;
  std::vector<std::uint8_t> pending_, written_;
  std::size_t write_at_ = 0, read_at_ = 0;
  zip_error_t error_;
};

// A stored archive's size without extra fields: each entry's local header,
// name and bytes, its central directory record with the name again, and the
// end record.
std::size_t stored_size(std::span<const ZipEntry> entries) {
  std::size_t size = 22;
  for (const ZipEntry& entry : entries) size += 30 + 46 + 2 * entry.name.size() + entry.bytes.size();
  return size;
}

}  // namespace

Result<std::vector<std::uint8_t>> stored_zip(std::span<const ZipEntry> entries, domain::TimeMs modified) {
  if (Result<void> names = check_names(entries); !names) return fail(std::move(names).error());
  if (entries.empty()) return empty_archive();

  VectorSink sink(stored_size(entries));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_function_create(&VectorSink::callback, &sink, &error);
  if (target == nullptr) {
    Error failure = libzip_failure("a buffer", &error);
    zip_error_fini(&error);
    return fail(std::move(failure));
  }
  ArchivePtr archive(zip_open_from_source(target, ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(target);  // the archive owns it only once opened
    Error failure = libzip_failure("opening", &error);
    zip_error_fini(&error);
    return fail(std::move(failure));
  }
  zip_error_fini(&error);

  const auto seconds = static_cast<std::time_t>(modified >= 0 ? modified / 1000 : (modified - 999) / 1000);
  for (const ZipEntry& entry : entries) {
    if (Result<void> added = add_entry(archive.get(), entry, seconds); !added) return fail(std::move(added).error());
  }
  if (zip_close(archive.get()) != 0) return fail(libzip_failure("writing", archive.get()));
  archive.release();  // zip_close freed it, and the sink's source with it
  return sink.take();
}

}  // namespace gavelry::api
