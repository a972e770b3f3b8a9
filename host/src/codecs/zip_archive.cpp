/*
 * Works out a ZIP archive's layout from names and sizes alone, then writes its headers as
 * little-endian bytes. plan_zip refuses unusable names, places each local header and adds up the
 * total length; local_header and archive_end later make the bytes that must fill exactly those
 * places, once the CRCs are known. large_size, central_extra_size and needs_end64 are asked both
 * when planning and when writing, which keeps the two in step. A field added to a record must
 * therefore be counted in the plan as well.
 */
#include "codecs/zip_archive.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "domain/text.hpp"

namespace gavelry::codecs {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kLocator64Signature = 0x07064b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kZip64Extra = 0x0001;
// A 32-bit field at its largest says "look in the ZIP64 record", so that
// value itself already needs one.
constexpr std::uint64_t kMax32 = 0xffffffff;
// The same rule for the 16-bit entry counts: 65,535 entries already need the ZIP64 record.
constexpr std::uint64_t kMax16 = 0xffff;
constexpr std::uint16_t kVersionStored = 10;  // 1.0: stored entries
constexpr std::uint16_t kVersionZip64 = 45;   // 4.5: ZIP64 records
// The high byte names the system, 3 for Unix, which is what makes readers take the upper half of
// the external attributes as a Unix mode.
constexpr std::uint16_t kMadeOnUnix = 3 << 8;
constexpr std::uint32_t kRegularFile644 = 0100644u << 16;  // the Unix mode in the external attributes
constexpr std::uint16_t kUtf8Flag = 0x0800;

// The fixed bytes of each record, before names and extra fields. plan_zip adds these up while the
// Writer calls emit the fields one by one, so the two must agree.
constexpr std::size_t kLocalHeader = 30, kCentralHeader = 46, kEnd = 22, kEnd64 = 56, kLocator64 = 20;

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
  // Tested before the parts are, since "/x" would otherwise be reported as having an empty folder
  // name.
  if (name.front() == '/') return "is absolute";
  // isalpha is undefined for a negative char, hence the cast.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    return "starts with a drive";
  }
  std::size_t start = 0;
  // Looks at each part between slashes, including the one after the last slash. "photos/" thus
  // ends in an empty part and is refused, as is "a//b".
  while (true) {
    const std::size_t end = name.find('/', start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return "has an empty folder name";
    if (part == "." || part == "..") return "has a \".\" or \"..\" part";
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

Result<void> check_names(std::span<const ZipItem> items) {
  // Holds views of the items' own names, which stay in place for the whole call.
  std::unordered_set<std::string_view> seen;
  for (const ZipItem& item : items) {
    if (const auto why = unsafe_name(item.name)) {
      return fail(ErrorKind::InvalidArgument, "The ZIP entry \"" + item.name + "\" " + std::string(*why) + ".");
    }
    if (!seen.insert(item.name).second) {
      return fail(ErrorKind::InvalidArgument, "The ZIP entry \"" + item.name + "\" is named twice.");
    }
  }
  return {};
}

bool large_size(const ZipItem& item) { return item.size >= kMax32; }

// The central record's ZIP64 extra field: the sizes when the entry is large,
// the offset when its header lies 4 GiB or more in; nothing when neither.
std::size_t central_extra_size(const ZipItem& item, std::uint64_t offset) {
  const std::size_t fields = (large_size(item) ? 16 : 0) + (offset >= kMax32 ? 8 : 0);
  // The 4 bytes are the field's id and length. A large entry takes 4 + 16 = 20, a far offset alone
  // 4 + 8 = 12, and both together 28.
  return fields == 0 ? 0 : 4 + fields;
}

// Reads the directory's size and offset, so it gives the right answer only once plan_zip has set
// both.
bool needs_end64(const ZipLayout& layout) {
  return layout.items.size() >= kMax16 || layout.directory_size >= kMax32 || layout.directory_offset >= kMax32;
}

// The DOS date and time of the local time of `modified`: two-second steps,
// held to 1980..2107 as the format can say.
std::pair<std::uint16_t, std::uint16_t> dos_date_time(domain::TimeMs modified, const domain::LocalTime& zone) {
  using namespace std::chrono;
  const domain::LocalSeconds reading = zone.local(floor<seconds>(sys_time<milliseconds>{milliseconds{modified}}));
  const local_days day = floor<days>(reading);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{reading - day};
  const int year = static_cast<int>(date.year());
  // The year has seven bits counted from 1980. Earlier times become 1980-01-01 00:00:00 and later
  // ones 2107-12-31 23:59:58, whose seconds are stored halved as 29.
  if (year < 1980) return {(0 << 9) | (1 << 5) | 1, 0};
  if (year > 2107) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  // Year in the top seven bits, then four for the month and five for the day: 2026-06-29 is 46 *
  // 512 + 6 * 32 + 29 = 23773.
  const auto dos_date = static_cast<std::uint16_t>((year - 1980) << 9 | static_cast<unsigned>(date.month()) << 5 |
                                                   static_cast<unsigned>(date.day()));
  // Halving the seconds makes them fit five bits and drops an odd one: 16:00:01 is stored as
  // 16:00:00, 16 * 2048 = 32768.
  const auto dos_time = static_cast<std::uint16_t>(time.hours().count() << 11 | time.minutes().count() << 5 |
                                                   time.seconds().count() / 2);
  return {dos_date, dos_time};
}

// Little-endian fields appended in the order the format lays them out.
class Writer {
 public:
  explicit Writer(std::size_t size) { bytes_.reserve(size); }
  Writer& u16(std::uint64_t value) { return put(value, 2); }
  Writer& u32(std::uint64_t value) { return put(value, 4); }
  Writer& u64(std::uint64_t value) { return put(value, 8); }
  Writer& text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Moves the bytes out, so it is the last call on a Writer.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  Writer& put(std::uint64_t value, int width) {
    // Shifting gives the lowest byte first whatever the machine's own byte order. Bits above the
    // width are dropped, which is why counts, sizes and offsets are capped before they are
    // written.
    for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  std::vector<std::uint8_t> bytes_;
};

// Used for the local and the central record alike, so that an entry's two records agree on how its
// name is encoded.
std::uint16_t flags_for(const ZipItem& item) {
  const bool ascii = std::all_of(item.name.begin(), item.name.end(),
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  return ascii ? 0 : kUtf8Flag;
}

void central_record(Writer& out, const ZipLayout& layout, std::size_t index, std::uint32_t crc) {
  const ZipItem& item = layout.items[index];
  const std::uint64_t offset = layout.offsets[index];
  const std::size_t extra = central_extra_size(item, offset);
  // Written twice below, as the compressed and the uncompressed size, which are equal for a stored
  // entry.
  const std::uint64_t size32 = large_size(item) ? kMax32 : item.size;
  out.u32(kCentralSignature)
      .u16(kMadeOnUnix | kVersionZip64)
      .u16(extra != 0 ? kVersionZip64 : kVersionStored)
      .u16(flags_for(item))
      .u16(0)  // stored
      .u16(layout.dos_time)
      .u16(layout.dos_date)
      .u32(crc)
      .u32(size32)
      .u32(size32)
      .u16(item.name.size())
      .u16(extra)
      .u16(0)  // no comment
      .u16(0)  // disk 0
      .u16(0)  // internal attributes
      .u32(kRegularFile644)
      .u32(std::min(offset, kMax32))
      .text(item.name);
  if (extra == 0) return;
  // The length leaves out the id and itself, so a 28-byte field says 24.
  out.u16(kZip64Extra).u16(extra - 4);
  // The format fixes this order, sizes before offset, and a value is present only when its 32-bit
  // field holds the maximum. Readers find each value by that rule alone.
  if (large_size(item)) out.u64(item.size).u64(item.size);
  if (offset >= kMax32) out.u64(offset);
}

}  // namespace

Result<ZipLayout> plan_zip(std::vector<ZipItem> items, domain::TimeMs modified, const domain::LocalTime& zone) {
  if (Result<void> names = check_names(items); !names) return fail(std::move(names).error());
  ZipLayout layout;
  layout.items = std::move(items);
  std::tie(layout.dos_date, layout.dos_time) = dos_date_time(modified, zone);
  std::uint64_t at = 0;
  layout.offsets.reserve(layout.items.size());
  for (const ZipItem& item : layout.items) {
    // The offset is taken before the entry's own length is added. With a 5-byte name and 100 bytes
    // of data, the first entry is at 0 and the second at 30 + 5 + 100 = 135. The 20 is the ZIP64
    // field that local_header writes for a large entry.
    layout.offsets.push_back(at);
    at += kLocalHeader + item.name.size() + (large_size(item) ? 20 : 0) + item.size;
  }
  layout.directory_offset = at;
  for (std::size_t i = 0; i < layout.items.size(); ++i) {
    const ZipItem& item = layout.items[i];
    layout.directory_size += kCentralHeader + item.name.size() + central_extra_size(item, layout.offsets[i]);
  }
  // Comes after both directory values are final, because needs_end64 reads them. With no entries
  // the sum is kEnd alone, 22 bytes.
  layout.total_size = at + layout.directory_size + kEnd + (needs_end64(layout) ? kEnd64 + kLocator64 : 0);
  return layout;
}

// The CRC stands ahead of the entry's bytes, so an entry has to be read in full before its header
// can go out.
std::vector<std::uint8_t> local_header(const ZipLayout& layout, std::size_t index, std::uint32_t crc) {
  const ZipItem& item = layout.items[index];
  const bool large = large_size(item);
  const std::uint64_t size32 = large ? kMax32 : item.size;
  Writer out(kLocalHeader + item.name.size() + 20);
  out.u32(kLocalSignature)
      .u16(large ? kVersionZip64 : kVersionStored)
      .u16(flags_for(item))
      .u16(0)  // stored
      .u16(layout.dos_time)
      .u16(layout.dos_date)
      .u32(crc)
      .u32(size32)
      .u32(size32)
      .u16(item.name.size())
      .u16(large ? 20 : 0)
      .text(item.name);
  // A local header's ZIP64 field holds both sizes, or is absent.
  if (large) out.u16(kZip64Extra).u16(16).u64(item.size).u64(item.size);
  return out.take();
}

std::vector<std::uint8_t> archive_end(const ZipLayout& layout, std::span<const std::uint32_t> crcs) {
  const bool end64 = needs_end64(layout);
  Writer out(static_cast<std::size_t>(layout.total_size - layout.directory_offset));
  // When `crcs` is shorter than the entries, the rest get 0 instead of a read past its end, and
  // the length stays as planned.
  for (std::size_t i = 0; i < layout.items.size(); ++i) central_record(out, layout, i, i < crcs.size() ? crcs[i] : 0);
  const std::uint64_t count = layout.items.size();
  if (end64) {
    // The ZIP64 end record follows the directory directly; the locator after it carries this
    // position so that a reader coming from the end can find it.
    const std::uint64_t end64_offset = layout.directory_offset + layout.directory_size;
    out.u32(kEnd64Signature)
        .u64(kEnd64 - 12)  // the record's size after this field
        .u16(kMadeOnUnix | kVersionZip64)
        .u16(kVersionZip64)
        .u32(0)  // this disk
        .u32(0)  // the directory's disk
        .u64(count)
        .u64(count)
        .u64(layout.directory_size)
        .u64(layout.directory_offset);
    out.u32(kLocator64Signature).u32(0).u64(end64_offset).u32(1);
  }
  // Capped values send the reader to the ZIP64 record: 70,000 entries are written as 65,535 here
  // and in full there.
  out.u32(kEndSignature)
      .u16(0)
      .u16(0)
      .u16(std::min(count, kMax16))
      .u16(std::min(count, kMax16))
      .u32(std::min(layout.directory_size, kMax32))
      .u32(std::min(layout.directory_offset, kMax32))
      .u16(0);  // no comment
  return out.take();
}

}  // namespace gavelry::codecs
