// The exports' ZIP files, made by the stream, read back with libzip's reader:
// names (strictly, so a UTF-8 name reads right only with its flag set), bytes,
// CRC-32 (zlib's own), method, time, and the exact layout of a file without
// ZIP64 records or extra fields; the ZIP64 records of archives too large to
// make here read from the headers the layout gives; the names an unzip tool
// could not place safely are refused; an entry that cannot be read or has
// changed size fails the stream. zip_archive_check.py reads the same through
// Python's zipfile.

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/date_time.hpp"
#include "codecs/zip_archive.hpp"
#include "codecs/zip_stream.hpp"
#include "../time_zone.hpp"

namespace gavelry::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The machine's zone, which TimeZone sets through TZ.
const domain::LocalTime& machine = domain::system_local_time();

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The seed fixes the bytes, since mt19937 gives the same sequence everywhere, so a failure can be
// repeated. Two calls with one seed and different sizes share their leading bytes.
Bytes noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::uint32_t crc_of(const Bytes& bytes) {
  std::uint32_t crc = crc32(0L, Z_NULL, 0);
  // zlib takes the length as a uInt, so a large buffer goes in by pieces of at most 1 GiB, each
  // call carrying on from the CRC so far. Empty bytes skip the loop and keep the starting value.
  for (std::size_t at = 0; at < bytes.size(); at += 1u << 30) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, bytes.data() + at, n);
  }
  return crc;
}

struct ReadEntry {
  std::string name;  // as libzip reads it strictly: CP437 unless the UTF-8 flag is set
  Bytes bytes;
  std::uint32_t crc = 0;
  std::uint16_t method = 0;
  std::uint64_t compressed_size = 0;
  std::time_t modified = 0;
};

// zip_discard closes the archive without writing anything and has no failure to report, which
// suits a deleter.
struct ArchiveClose {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Every entry of `archive`, read with libzip's consistency checks on.
std::vector<ReadEntry> read_back(const Bytes& archive) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, so `archive` must outlive the handle opened on it.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  EXPECT_NE(source, nullptr);
  // Once opened, the archive owns the source and releases it when discarded. If opening fails, the
  // source still belongs to this function, which is why the branch below frees it.
  std::unique_ptr<zip_t, ArchiveClose> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    // ASSERT macros return without a value and so cannot be used in this function; it records the
    // failure and returns an empty list.
    ADD_FAILURE() << "libzip cannot open the archive: " << zip_error_strerror(&error);
    zip_source_free(source);
    zip_error_fini(&error);
    return {};
  }
  zip_error_fini(&error);
  std::vector<ReadEntry> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    // Without the strict flag libzip guesses a name's encoding, and a UTF-8 name could read right
    // with its flag missing.
    EXPECT_EQ(zip_stat_index(zip.get(), index, ZIP_FL_ENC_STRICT, &stat), 0);
    ReadEntry entry{stat.name, Bytes(stat.size), stat.crc, stat.comp_method, stat.comp_size, stat.mtime};
    zip_file_t* file = zip_fopen_index(zip.get(), index, 0);  // checks the CRC as it reads
    EXPECT_NE(file, nullptr) << entry.name;
    // The skipped entry leaves the list short, so a caller that compares counts notices as well.
    if (file == nullptr) continue;
    EXPECT_EQ(zip_fread(file, entry.bytes.data(), entry.bytes.size()), static_cast<zip_int64_t>(entry.bytes.size()));
    // Asks for one byte past the stated size; a return of 0 means the data ends exactly there.
    char past;
    EXPECT_EQ(zip_fread(file, &past, 1), 0) << entry.name << " has bytes past its size";
    EXPECT_EQ(zip_fclose(file), 0) << entry.name;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// ZIP numbers are little-endian: the bytes 0x50 0x4b read as 0x4b50. The indexing is unchecked, so
// at + 1 must lie within the bytes.
std::uint16_t u16_at(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

struct Input {
  std::string name;
  Bytes bytes;
};

// Entries held in memory, handed over in turn.
class HeldContents final : public ZipContents {
 public:
  explicit HeldContents(std::vector<Bytes> bytes) : bytes_(std::move(bytes)) {}
  // The index is the entry's place in the list given to plan_zip, so both lists must be built in
  // the same order. An index past the end makes at() throw.
  Result<EntryBytes> bytes(std::size_t index) override { return EntryBytes{nullptr, bytes_.at(index)}; }

 private:
  std::vector<Bytes> bytes_;
};

// The planner gets names and sizes alone: every offset is settled before any content is read, and
// the CRCs are supplied later.
std::vector<ZipItem> items_of(const std::vector<Input>& inputs) {
  std::vector<ZipItem> items;
  for (const Input& input : inputs) items.push_back({input.name, input.bytes.size()});
  return items;
}

// The whole archive, read from the stream as a transport would, and checked
// to be as long as the layout said.
Result<Bytes> zip_of(const std::vector<Input>& inputs, domain::TimeMs modified) {
  auto layout = plan_zip(items_of(inputs), modified);
  // A refused name ends here with the planner's own error, before there is a stream.
  if (!layout) return fail(std::move(layout.error()));
  // Kept now because the layout is moved into the stream below.
  const std::uint64_t planned = layout->total_size;
  std::vector<Bytes> bytes;
  for (const Input& input : inputs) bytes.push_back(input.bytes);
  ZipStream stream(std::move(*layout), std::make_unique<HeldContents>(std::move(bytes)));
  auto archive = serve::drain(stream);
  // A failed stream goes back to the caller as it is; the length is compared for a whole archive
  // alone.
  if (archive) {
    EXPECT_EQ(archive->size(), planned);
  }
  return archive;
}

// A stored file without extra fields, data descriptors or ZIP64 records is
// exactly its local headers and data, the central directory and the 22-byte end.
std::size_t plain_layout_size(const std::vector<Input>& inputs) {
  // Each entry costs a 30-byte local header and a 46-byte central record, each followed by the
  // name, plus its data. One entry "a.csv" of 3 bytes makes 22 + 30 + 5 + 3 + 46 + 5 = 111.
  std::size_t size = 22;
  for (const Input& input : inputs) size += 30 + input.name.size() + input.bytes.size() + 46 + input.name.size();
  return size;
}

// Fixes the machine's zone for every test built on it, because a DOS time is a local time that
// names no zone: the same archive reads back as another instant elsewhere.
class ZipArchive : public ::testing::Test {
 protected:
  testing::TimeZone zone_{"America/New_York"};
};

TEST_F(ZipArchive, EveryEntryReadsBackStoredWithItsNameBytesCrcAndTime) {
  const std::vector<Input> inputs = {
      {"whatnot-listings.csv", bytes_of("Category,Title\r\n\"Coins > US\",\"Dollar, 1921\"\r\n")},
      {"photos/AL-20261215-0007-1.jpg", noise(40'000, 7)},
      {"photos/Café-é-1.jpg", noise(3'000, 8)},
      {"photos/empty.jpg", {}},
  };
  // 10:30:25 local: DOS time keeps two-second steps, so it reads back as :24.
  const domain::TimeMs modified = *parse_date_time("2026-12-17T15:30:25.900Z", machine);
  const Result<Bytes> archive = zip_of(inputs, modified);
  ASSERT_TRUE(archive) << archive.error().message;

  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), inputs.size());
  // libzip reports whole seconds, hence the division of the milliseconds.
  const std::time_t expected_time = *parse_date_time("2026-12-17T15:30:24Z", machine) / 1000;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i].name);
    EXPECT_EQ(entries[i].name, inputs[i].name);
    EXPECT_EQ(entries[i].bytes, inputs[i].bytes);
    EXPECT_EQ(entries[i].crc, crc_of(inputs[i].bytes));
    EXPECT_EQ(entries[i].method, ZIP_CM_STORE);
    EXPECT_EQ(entries[i].compressed_size, inputs[i].bytes.size());
    EXPECT_EQ(entries[i].modified, expected_time);
  }
  // Reading back would not reveal harmless additions such as extra fields; the exact length does.
  EXPECT_EQ(archive->size(), plain_layout_size(inputs));
}

TEST_F(ZipArchive, AUtf8NameCarriesTheFlagInItsLocalHeader) {
  const std::vector<Input> inputs = {{"é.csv", bytes_of("a\r\n")}, {"plain.csv", bytes_of("b\r\n")}};
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  // The first local header opens the file: signature, version, then the flags.
  ASSERT_GE(archive->size(), 30u);
  // The signature, the bytes P K 3 4, read as two little-endian halves.
  EXPECT_EQ(u16_at(*archive, 0), 0x4b50);
  EXPECT_EQ(u16_at(*archive, 2), 0x0403);
  EXPECT_NE(u16_at(*archive, 6) & 0x0800, 0) << "general-purpose bit 11 (UTF-8) is not set";
  // The name follows the 30 fixed bytes. It has five characters but six bytes, as é takes two in
  // UTF-8.
  EXPECT_EQ(std::string(archive->begin() + 30, archive->begin() + 30 + 6), "é.csv");
}

// Many stream reads long.
TEST_F(ZipArchive, ALargeEntryRoundTripsWithoutZip64) {
  // 24 << 20 bytes is 24 MiB, far below the 4 GiB at which ZIP64 fields become necessary.
  const std::vector<Input> inputs = {{"photos/big-1.jpg", noise(24 << 20, 11)}, {"ebay-listings.csv", bytes_of("x\r\n")}};
  const Result<Bytes> archive = zip_of(inputs, *parse_date_time("2026-12-17T15:30:00Z", machine));
  ASSERT_TRUE(archive) << archive.error().message;
  EXPECT_EQ(archive->size(), plain_layout_size(inputs)) << "an extra field or a ZIP64 record was written";
  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].crc, crc_of(inputs[0].bytes));
  EXPECT_TRUE(entries[0].bytes == inputs[0].bytes);
  EXPECT_EQ(entries[0].method, ZIP_CM_STORE);
}

TEST_F(ZipArchive, NoEntriesMakeTheEmptyArchive) {
  const Result<Bytes> archive = zip_of({}, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  // With no entries there are no headers and no directory, which leaves the end record alone.
  EXPECT_EQ(archive->size(), 22u);
  EXPECT_TRUE(read_back(*archive).empty());
}

// The entries' DOS time is the local time of the zone given, whatever the
// machine's (New York here) is, held to the years the format can say.
TEST_F(ZipArchive, EntriesCarryTheLocalTimeOfTheZoneGiven) {
  using namespace std::chrono;
  // Fourteen hours ahead puts the instant on another day than New York does, 05:30:25 on the 18th
  // against 10:30:25 on the 17th, so a mix-up of zones would change both fields.
  const testing::TestZone ahead(hours{14});
  const std::vector<ZipItem> items = {{"a.csv", 1}};
  // 05:30:25 on the 18th there: DOS time keeps two-second steps.
  const auto layout = plan_zip(items, *parse_date_time("2026-12-17T15:30:25.900Z", machine), ahead);
  ASSERT_TRUE(layout) << layout.error().message;
  // A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
  // the low five: 46 << 9 | 12 << 5 | 18 is 23954.
  EXPECT_EQ(layout->dos_date, (2026 - 1980) << 9 | 12 << 5 | 18);
  // Hours start at bit 11 and minutes at bit 5, and the seconds are halved: 25 becomes 12, which
  // reads back as 24.
  EXPECT_EQ(layout->dos_time, 5 << 11 | 30 << 5 | 12);

  // An hour behind, 00:30 on 1 January 1980 is 23:30 on 31 December 1979, before the format's
  // first year, so both fields are held at its first moment.
  const testing::TestZone behind(hours{-1});
  const auto early = plan_zip(items, *parse_date_time("1980-01-01T00:30:00Z", machine), behind);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->dos_date, 0 << 9 | 1 << 5 | 1);  // 1979 there: the earliest the format says
  EXPECT_EQ(early->dos_time, 0);
  // 23:30 plus fourteen hours is 13:30 on 1 January 2108. Seven bits of year end at 1980 + 127 =
  // 2107, so the time is held at that year's last step, 23:59:58, where 29 stands for 58 seconds.
  const auto late = plan_zip(items, *parse_date_time("2107-12-31T23:30:00Z", machine), ahead);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->dos_date, 127 << 9 | 12 << 5 | 31);  // 2108 there: the latest
  EXPECT_EQ(late->dos_time, 23 << 11 | 59 << 5 | 29);
}

struct RefusedCase {
  const char* label;
  // The last name must be the one refused, since the test looks for names.back() in the message;
  // any before it only set the scene, as the first of two duplicates does.
  std::vector<std::string> names;
  std::string_view said;  // in the message, after the entry's name
};

// Takes the fixed zone from ZipArchive and the parameter from WithParamInterface; TestWithParam
// would bring in a second ::testing::Test base.
class RefusedNames : public ZipArchive, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNames, AreInvalidArgumentNamingTheEntry) {
  const RefusedCase& c = GetParam();
  const Bytes bytes = bytes_of("data");
  std::vector<Input> inputs;
  for (const std::string& name : c.names) inputs.push_back({name, bytes});
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_FALSE(archive);
  EXPECT_EQ(archive.error().kind, ErrorKind::InvalidArgument);
  // The message must hold the name in quotes, a space and then the reason, so the empty name is
  // expected as "" is empty.
  EXPECT_NE(archive.error().message.find("\"" + c.names.back() + "\" " + std::string(c.said)), std::string::npos)
      << archive.error().message;
}

// A name that climbs with "..", starts at the root or names a drive could land outside the folder
// being unzipped into, and Windows takes a backslash as a separator. The bytes \xc0\xaf are a
// two-byte spelling of a slash, which UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Unsafe, RefusedNames,
    ::testing::Values(RefusedCase{"Empty", {"a.csv", ""}, "is empty"},
                      RefusedCase{"ParentFolder", {"../a.csv"}, "has a \".\" or \"..\" part"},
                      RefusedCase{"ParentDeeper", {"photos/../../a.jpg"}, "has a \".\" or \"..\" part"},
                      RefusedCase{"ParentLast", {"photos/.."}, "has a \".\" or \"..\" part"},
                      RefusedCase{"DotFolder", {"./a.csv"}, "has a \".\" or \"..\" part"},
                      RefusedCase{"Absolute", {"/etc/passwd"}, "is absolute"},
                      RefusedCase{"Drive", {"C:a.csv"}, "starts with a drive"},
                      RefusedCase{"Backslash", {"photos\\..\\a.jpg"}, "holds a backslash"},
                      RefusedCase{"EmptyFolder", {"photos//a.jpg"}, "has an empty folder name"},
                      RefusedCase{"Folder", {"photos/"}, "has an empty folder name"},
                      RefusedCase{"ControlCharacter", {"a\nb.csv"}, "holds a control character"},
                      RefusedCase{"Delete", {"a\x7f.csv"}, "holds a control character"},
                      RefusedCase{"NotUtf8", {"caf\xe9.csv"}, "is not UTF-8"},
                      RefusedCase{"Overlong", {"\xc0\xaf.csv"}, "is not UTF-8"},
                      RefusedCase{"Duplicate", {"photos/a-1.jpg", "a.csv", "photos/a-1.jpg"}, "is named twice"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

TEST_F(ZipArchive, NamesThatOnlyLookOddAreTaken) {
  // Dots are refused only as a whole part of the path, so "a..b.csv" and ".hidden-1.jpg" pass.
  // Names are compared by case, so Ab-1.jpg and ab-1.jpg are no duplicates.
  const std::vector<Input> inputs = {{"a..b.csv", bytes_of("1")}, {"photos/.hidden-1.jpg", bytes_of("2")},
                                     {"photos/Ab-1.jpg", bytes_of("3")}, {"photos/ab-1.jpg", bytes_of("4")}};
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(entries[i].name, inputs[i].name);
}


// ---- ZIP64: archives too large to make here, read from the layout's headers

std::uint32_t u32_at(const Bytes& bytes, std::size_t at) {
  // The upper half is widened before the shift: left as it is, it would be promoted to a signed
  // int, which a shift by 16 can overflow.
  return static_cast<std::uint32_t>(u16_at(bytes, at) | static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16);
}

std::uint64_t u64_at(const Bytes& bytes, std::size_t at) {
  return u32_at(bytes, at) | static_cast<std::uint64_t>(u32_at(bytes, at + 4)) << 32;
}

// The 64-bit type keeps products such as 5 * kGiB from overflowing.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// One central directory record as a reader sees it: the 32-bit fields, with
// the ZIP64 extra field's values put in where they say 0xffffffff.
struct CentralRecord {
  std::string name;
  std::uint64_t size = 0, compressed_size = 0, offset = 0;
  std::uint16_t version_needed = 0;
  // Counts the whole extra field, including the 4 bytes of its id and length.
  std::size_t extra_size = 0;
};

// What archive_end wrote, read back: every central record, the entry count,
// the directory's size and offset (from the ZIP64 end record when there is
// one, which the locator must find), and whether there was one.
struct ReadEnd {
  std::vector<CentralRecord> records;
  // Wide enough for the ZIP64 values; the narrower fields of the plain end record are stored in
  // the same members.
  std::uint64_t count = 0, directory_size = 0, directory_offset = 0;
  bool zip64 = false;
};

// `end` is the archive's tail from its central directory on, and directory_offset says where that
// tail starts in the whole archive. The directory is walked from the front and the end record
// found from the back, and the two must meet without a gap.
ReadEnd read_end(const Bytes& end, std::uint64_t directory_offset) {
  ReadEnd read;
  std::size_t at = 0;
  // The records have no count in front of them, so the walk stops at the first signature that is
  // not a central record's. An empty directory gives no rounds.
  while (at + 4 <= end.size() && u32_at(end, at) == 0x02014b50) {
    CentralRecord record;
    record.version_needed = u16_at(end, at + 6);
    record.compressed_size = u32_at(end, at + 20);
    record.size = u32_at(end, at + 24);
    const std::size_t name_size = u16_at(end, at + 28);
    record.extra_size = u16_at(end, at + 30);
    record.offset = u32_at(end, at + 42);
    record.name.assign(end.begin() + static_cast<std::ptrdiff_t>(at + 46),
                       end.begin() + static_cast<std::ptrdiff_t>(at + 46 + name_size));
    std::size_t field = at + 46 + name_size;
    if (record.extra_size != 0) {
      // 0x0001 is the id of the ZIP64 field. The length stored after it leaves out the 4 bytes of
      // id and length.
      EXPECT_EQ(u16_at(end, field), 0x0001) << record.name;
      EXPECT_EQ(u16_at(end, field + 2) + 4u, record.extra_size) << record.name;
      field += 4;
      // The field holds just those values whose 32-bit place has the marker, in this fixed order.
      // An entry that is merely far in has its offset alone, making 4 + 8 = 12 bytes; one that is
      // large but near has both sizes, making 20.
      for (std::uint64_t* value : {&record.size, &record.compressed_size, &record.offset}) {
        if (*value == 0xffffffff) {
          *value = u64_at(end, field);
          field += 8;
        }
      }
      // Every byte must be used up: a value stored without its marker would leave bytes over.
      EXPECT_EQ(field, at + 46 + name_size + record.extra_size) << record.name << ": the extra field's length";
    }
    // Entry comments are not stepped over. A record with one would end the walk early and fail the
    // length checks below.
    at += 46 + name_size + record.extra_size;
    read.records.push_back(std::move(record));
  }
  // As `end` begins with the directory, this is also the directory's size.
  const std::size_t directory_end = at;
  EXPECT_GE(end.size(), 22u);
  // There is no archive comment, so the end record is the last 22 bytes.
  const std::size_t record_at = end.size() - 22;
  EXPECT_EQ(u32_at(end, record_at), 0x06054b50u) << "the end record closes the file";
  // These hold for a plain archive; the ZIP64 record's values replace them below when there is
  // one.
  read.count = u16_at(end, record_at + 10);
  read.directory_size = u32_at(end, record_at + 12);
  read.directory_offset = u32_at(end, record_at + 16);
  // The 20-byte locator stands right before the end record. Checking for 20 bytes first keeps the
  // index from wrapping below zero in an empty archive.
  read.zip64 = record_at >= 20 && u32_at(end, record_at - 20) == 0x07064b50;
  if (read.zip64) {
    // The locator counts from the start of the archive, not of the tail, hence directory_offset in
    // the comparison.
    const std::uint64_t end64_offset = u64_at(end, record_at - 20 + 8);
    EXPECT_EQ(end64_offset, directory_offset + directory_end) << "the locator points at the ZIP64 end record";
    const std::size_t end64 = directory_end;
    EXPECT_EQ(u32_at(end, end64), 0x06064b50u);
    // The stored size leaves out the signature and the size field itself: 56 - 4 - 8 = 44.
    EXPECT_EQ(u64_at(end, end64 + 4), 44u);
    read.count = u64_at(end, end64 + 32);
    read.directory_size = u64_at(end, end64 + 40);
    read.directory_offset = u64_at(end, end64 + 48);
    // The ZIP64 end record, its locator and the end record follow the directory with nothing
    // between them.
    EXPECT_EQ(end64 + 56 + 20 + 22, end.size());
  } else {
    EXPECT_EQ(directory_end + 22, end.size()) << "nothing between the directory and the end record";
  }
  return read;
}

struct LargeCase {
  const char* label;
  // Sizes alone: no content of these lengths is ever made, only the headers that describe it.
  std::vector<std::uint64_t> sizes;
  bool zip64_end;
  std::vector<std::size_t> large_entries;  // whose sizes go in the ZIP64 fields
  std::vector<std::size_t> far_entries;    // whose headers lie 4 GiB or more in
};

class LargeLayouts : public ZipArchive, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeLayouts, PlaceZip64FieldsExactlyWhereNeeded) {
  const LargeCase& c = GetParam();
  std::vector<ZipItem> items;
  // The name's length counts in the offsets: "e/0" is 3 bytes, so its plain header is 33.
  for (std::size_t i = 0; i < c.sizes.size(); ++i) items.push_back({"e/" + std::to_string(i), c.sizes[i]});
  const Result<ZipLayout> layout = plan_zip(items, 0);
  ASSERT_TRUE(layout) << layout.error().message;
  std::vector<std::uint32_t> crcs;
  // Adds up headers and sizes as they would be written, giving a count apart from the planner's to
  // hold its offsets against.
  std::uint64_t at = 0;
  const auto contains = [](const std::vector<std::size_t>& list, std::size_t i) {
    return std::find(list.begin(), list.end(), i) != list.end();
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].name);
    // Made-up CRCs, different for each entry, so a header that carried another entry's would show.
    crcs.push_back(static_cast<std::uint32_t>(0x01020304u * (i + 1)));
    const Bytes header = local_header(*layout, i, crcs.back());
    EXPECT_EQ(layout->offsets[i], at);
    EXPECT_EQ(u32_at(header, 0), 0x04034b50u);
    EXPECT_EQ(u32_at(header, 14), crcs.back());
    const bool large = contains(c.large_entries, i);
    // A large entry has the marker in both 32-bit sizes and the real ones in a 20-byte extra
    // field: 4 bytes of id and length, then 8 for each size.
    EXPECT_EQ(u32_at(header, 18), large ? 0xffffffffu : items[i].size);
    EXPECT_EQ(u32_at(header, 22), large ? 0xffffffffu : items[i].size);
    EXPECT_EQ(u16_at(header, 28), large ? 20u : 0u);
    if (large) {
      EXPECT_EQ(u16_at(header, 4), 45u);
      EXPECT_EQ(u64_at(header, 30 + items[i].name.size() + 4), items[i].size);
      EXPECT_EQ(u64_at(header, 30 + items[i].name.size() + 12), items[i].size);
    }
    EXPECT_EQ(header.size(), 30 + items[i].name.size() + (large ? 20 : 0));
    at += header.size() + items[i].size;
  }
  EXPECT_EQ(layout->directory_offset, at);
  // The directory repeats every CRC, so it can be made only when all of them are known.
  const Bytes end = archive_end(*layout, crcs);
  EXPECT_EQ(at + end.size(), layout->total_size) << "the planned size is what is written";

  const ReadEnd read = read_end(end, at);
  EXPECT_EQ(read.zip64, c.zip64_end);
  EXPECT_EQ(read.count, items.size());
  EXPECT_EQ(read.directory_offset, at);
  ASSERT_EQ(read.records.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CentralRecord& record = read.records[i];
    SCOPED_TRACE(record.name);
    EXPECT_EQ(record.name, items[i].name);
    EXPECT_EQ(record.size, items[i].size);
    EXPECT_EQ(record.compressed_size, items[i].size);
    EXPECT_EQ(record.offset, layout->offsets[i]);
    // Either reason calls for the extra field here. A local header holds no offset of its own, so
    // being far in matters to the central record alone.
    const bool zip64 = contains(c.large_entries, i) || contains(c.far_entries, i);
    EXPECT_EQ(record.version_needed, zip64 ? 45u : 10u);
    EXPECT_EQ(record.extra_size != 0, zip64);
  }
}

std::vector<std::uint64_t> many(std::size_t count, std::uint64_t size) { return std::vector<std::uint64_t>(count, size); }

// In "HeaderPast4GiB" two entries of 2 GiB with 33-byte headers put entry 2 at 4 GiB + 66, so 2
// and 3 are far. In "DirectoryPast4GiB" entry 1 starts at 2 GiB + 33 and ends at 4 GiB + 56, so no
// entry needs a ZIP64 field but the directory's offset does. 65,535 is the marker in the 16-bit
// count, so 65,534 is the most a plain end record can state.
INSTANTIATE_TEST_SUITE_P(
    Zip64, LargeLayouts,
    ::testing::Values(
        LargeCase{"Small", {3, 0, 40'000}, false, {}, {}},
        LargeCase{"EntryJustUnder4GiB", {0xfffffffe, 5}, true, {}, {1}},
        // 0xffffffff itself is the marker that sends a reader to the ZIP64 field.
        LargeCase{"EntryOf4GiBLessOne", {0xffffffff, 5}, true, {0}, {1}},
        LargeCase{"EntryOf5GiB", {7, 5 * kGiB}, true, {1}, {}},
        LargeCase{"HeaderPast4GiB", {2 * kGiB, 2 * kGiB, 100, 1}, true, {}, {2, 3}},
        LargeCase{"DirectoryPast4GiB", {2 * kGiB, 2 * kGiB - 10}, true, {}, {}},
        LargeCase{"EntriesBelowTheCount", many(65'534, 1), false, {}, {}},
        LargeCase{"EntriesAtTheCount", many(65'535, 1), true, {}, {}}),
    [](const ::testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.label); });

// ---- the stream over entries that fail or change when their turn comes

TEST_F(ZipArchive, OverTheEntryCountTheArchiveReadsBackWhole) {
  std::vector<Input> inputs;
  // One byte of content each, the index modulo 256, so neighbouring entries differ.
  for (int i = 0; i < 70'000; ++i) inputs.push_back({"photos/" + std::to_string(i) + ".jpg", {static_cast<std::uint8_t>(i)}});
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), inputs.size());
  // 65,534 and 65,535 lie on either side of what the 16-bit count can state; the other two are the
  // first and the last.
  for (std::size_t i : {0u, 65'534u, 65'535u, 69'999u}) {
    EXPECT_EQ(entries[i].name, inputs[i].name);
    EXPECT_EQ(entries[i].bytes, inputs[i].bytes);
  }
}

// Hands over each entry's bytes, but fails or changes the one named.
class FaultyContents final : public ZipContents {
 public:
  FaultyContents(std::vector<Bytes> bytes, std::size_t faulty, std::optional<Bytes> instead)
      : bytes_(std::move(bytes)), faulty_(faulty), instead_(std::move(instead)) {}
  Result<EntryBytes> bytes(std::size_t index) override {
    if (index != faulty_) return EntryBytes{nullptr, bytes_.at(index)};
    // The stream must pass this reason on: the test looks for it next to the entry's name.
    if (!instead_) return fail(ErrorKind::NotFound, "there is no photo with id 9");
    return EntryBytes{nullptr, *instead_};
  }

 private:
  std::vector<Bytes> bytes_;
  std::size_t faulty_;
  // Empty means that the read fails, which is not the same as a replacement of no bytes.
  std::optional<Bytes> instead_;
};

struct FaultCase {
  const char* label;
  std::optional<Bytes> instead;  // none: the entry cannot be read
  std::string_view said;
};

class FaultyEntries : public ZipArchive, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyEntries, FailTheStreamThereAndAfter) {
  const FaultCase& c = GetParam();
  // The faulty entry stands between two good ones. The first is longer than one 64 KiB block, so
  // the stream has to work for several reads before it fails.
  const std::vector<Input> inputs = {{"a.csv", noise(300'000, 1)}, {"photos/b-1.jpg", noise(1'000, 2)},
                                     {"photos/c-1.jpg", noise(10, 3)}};
  // Planned from the true sizes, so what FaultyContents hands over disagrees with the layout.
  auto layout = plan_zip(items_of(inputs), 0);
  ASSERT_TRUE(layout);
  ZipStream stream(std::move(*layout), std::make_unique<FaultyContents>(
                                           std::vector<Bytes>{inputs[0].bytes, inputs[1].bytes, inputs[2].bytes},
                                           1, c.instead));
  Bytes block(64 * 1024);
  std::uint64_t read = 0;
  Result<std::size_t> n = stream.read(block);
  // A count of 0 is the end of a whole stream and an error also stops the loop, so the check below
  // tells the two apart.
  for (; n && *n > 0; n = stream.read(block)) read += *n;
  ASSERT_FALSE(n) << "the stream ended whole";
  // 30 bytes of header, 5 of "a.csv" and 300,000 of data make 300,035. It is an upper bound, so
  // how much of the first entry came out before the failure is left open.
  EXPECT_LE(read, 30 + 5 + inputs[0].bytes.size()) << "no byte of the faulty entry went out";
  EXPECT_NE(n.error().message.find("\"photos/b-1.jpg\""), std::string::npos) << n.error().message;
  EXPECT_NE(n.error().message.find(c.said), std::string::npos) << n.error().message;
  EXPECT_FALSE(stream.read(block)) << "a failed stream stays failed";
}

// The replacements share the seed of the real entry, so they differ from it in length alone:
// "Longer" begins with all 1000 planned bytes and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Entries, FaultyEntries,
    ::testing::Values(FaultCase{"Gone", std::nullopt, "there is no photo with id 9"},
                      FaultCase{"Shorter", noise(999, 2), "holds 999 bytes, not the 1000 planned"},
                      FaultCase{"Longer", noise(1'001, 2), "holds 1001 bytes, not the 1000 planned"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gavelry::codecs
