#pragma once
// A ZIP archive of an export, built in memory with libzip: every entry stored
// as it is (JPEG photos do not shrink, and a stored CSV opens at once in any
// unzip tool), names in UTF-8, one modification time on every entry. Pure:
// bytes in, the archive's bytes out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

struct ZipEntry {
  std::string name;                     // a relative path, "/" between folders: "photos/AL-7-1.jpg"
  std::span<const std::uint8_t> bytes;  // borrowed, not copied: it must outlive the call
};

// The archive, its entries in the order given, each stamped with the machine's
// local time of `modified` (DOS time: two-second steps, 1980 to 2107). The
// general-purpose UTF-8 flag is set on every name that is not plain ASCII;
// ZIP64 records appear only where an entry or the archive passes 4 GiB or
// 65,535 entries. No entries make the 22-byte empty archive.
//
// InvalidArgument, naming the entry, when a name is empty, not well-formed
// UTF-8, holds a control character or a backslash, is absolute ("/x", "C:x"),
// has an empty, "." or ".." part, or repeats an earlier one: an unzip tool
// would write outside its folder or over another file. System when libzip
// fails (out of memory).
Result<std::vector<std::uint8_t>> stored_zip(std::span<const ZipEntry> entries, domain::TimeMs modified);

}  // namespace gavelry::api
