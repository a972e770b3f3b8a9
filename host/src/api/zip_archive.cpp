#include "api/zip_archive.hpp"

#include <zip.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "domain/text.hpp"

namespace gavelry::api {
namespace {

struct SourceRelease {
  void operator()(zip_source_t* source) const { zip_source_free(source); }  // drops one reference
};
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceRelease>;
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

// The bytes libzip wrote into the archive's buffer source, in one piece.
Result<std::vector<std::uint8_t>> written_bytes(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(source) != 0) {
    return fail(libzip_failure("reading the archive", zip_source_error(source)));
  }
  std::vector<std::uint8_t> bytes(stat.size);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const zip_int64_t n = zip_source_read(source, bytes.data() + filled, bytes.size() - filled);
    if (n <= 0) {
      zip_source_close(source);
      return fail(libzip_failure("reading the archive", zip_source_error(source)));
    }
    filled += static_cast<std::size_t>(n);
  }
  zip_source_close(source);
  return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>> stored_zip(std::span<const ZipEntry> entries, domain::TimeMs modified) {
  if (Result<void> names = check_names(entries); !names) return fail(std::move(names).error());
  if (entries.empty()) return empty_archive();

  zip_error_t error;
  zip_error_init(&error);
  SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!target) {
    Error failure = libzip_failure("a buffer", &error);
    zip_error_fini(&error);
    return fail(std::move(failure));
  }
  ArchivePtr archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    Error failure = libzip_failure("opening", &error);
    zip_error_fini(&error);
    return fail(std::move(failure));
  }
  zip_error_fini(&error);
  zip_source_keep(target.get());  // the archive holds one reference, `target` the other

  const auto seconds = static_cast<std::time_t>(modified >= 0 ? modified / 1000 : (modified - 999) / 1000);
  for (const ZipEntry& entry : entries) {
    if (Result<void> added = add_entry(archive.get(), entry, seconds); !added) return fail(std::move(added).error());
  }
  if (zip_close(archive.get()) != 0) return fail(libzip_failure("writing", archive.get()));
  archive.release();  // zip_close freed it
  return written_bytes(target.get());
}

}  // namespace gavelry::api
