#pragma once
// The layout of an export's ZIP archive, worked out before a byte of it is
// read: every entry stored as it is (JPEG photos do not shrink, and a stored
// CSV opens at once in any unzip tool), names in UTF-8, one modification time
// on every entry. Knowing each entry's name and size is enough to place every
// header and to know the archive's exact length, so the archive can be sent
// while it is made (zip_stream.hpp). Pure: sizes and CRCs in, header bytes out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::codecs {

struct ZipItem {
  std::string name;        // a relative path, "/" between folders: "photos/AL-7-1.jpg"
  std::uint64_t size = 0;  // of its bytes, which are stored as they are
};

// Where each part of the archive goes: the entries' local headers and bytes
// in the order given, then the central directory, then the end records.
struct ZipLayout {
  std::vector<ZipItem> items;
  std::vector<std::uint64_t> offsets;  // each entry's local header
  std::uint64_t directory_offset = 0;
  std::uint64_t directory_size = 0;  // the central directory's records alone
  std::uint64_t total_size = 0;      // the whole archive
  std::uint16_t dos_time = 0, dos_date = 0;
};

// The layout of the entries, each stamped with the local time of `modified`
// in `zone`, the machine's unless a caller gives another (DOS time:
// two-second steps, 1980 to 2107). ZIP64 records appear
// only where they are needed: an entry of 4 GiB or more, a header or the
// directory 4 GiB or more into the file, 65,535 entries or more. No entries
// make the 22-byte empty archive.
//
// InvalidArgument, naming the entry, when a name is empty, not well-formed
// UTF-8, holds a control character or a backslash, is absolute ("/x", "C:x"),
// has an empty, "." or ".." part, or repeats an earlier one: an unzip tool
// would write outside its folder or over another file.
Result<ZipLayout> plan_zip(std::vector<ZipItem> items, domain::TimeMs modified,
                           const domain::LocalTime& zone = domain::system_local_time());

// The local header of entry `index`, written just before its bytes. The
// general-purpose UTF-8 flag is set on every name that is not plain ASCII.
std::vector<std::uint8_t> local_header(const ZipLayout& layout, std::size_t index, std::uint32_t crc);

// Everything after the last entry's bytes: the central directory (one CRC per
// entry, in order), the ZIP64 end records when needed, and the end record.
std::vector<std::uint8_t> archive_end(const ZipLayout& layout, std::span<const std::uint32_t> crcs);

}  // namespace gavelry::codecs
