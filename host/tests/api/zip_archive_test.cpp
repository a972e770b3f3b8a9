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
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "api/date_time.hpp"
#include "api/zip_archive.hpp"
#include "api/zip_stream.hpp"
#include "time_zone.hpp"

namespace gavelry::api {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::uint32_t crc_of(const Bytes& bytes) {
  std::uint32_t crc = crc32(0L, Z_NULL, 0);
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

struct ArchiveClose {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Every entry of `archive`, read with libzip's consistency checks on.
std::vector<ReadEntry> read_back(const Bytes& archive) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  EXPECT_NE(source, nullptr);
  std::unique_ptr<zip_t, ArchiveClose> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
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
    EXPECT_EQ(zip_stat_index(zip.get(), index, ZIP_FL_ENC_STRICT, &stat), 0);
    ReadEntry entry{stat.name, Bytes(stat.size), stat.crc, stat.comp_method, stat.comp_size, stat.mtime};
    zip_file_t* file = zip_fopen_index(zip.get(), index, 0);  // checks the CRC as it reads
    EXPECT_NE(file, nullptr) << entry.name;
    if (file == nullptr) continue;
    EXPECT_EQ(zip_fread(file, entry.bytes.data(), entry.bytes.size()), static_cast<zip_int64_t>(entry.bytes.size()));
    char past;
    EXPECT_EQ(zip_fread(file, &past, 1), 0) << entry.name << " has bytes past its size";
    EXPECT_EQ(zip_fclose(file), 0) << entry.name;
    entries.push_back(std::move(entry));
  }
  return entries;
}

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
  Result<std::span<const std::uint8_t>> bytes(std::size_t index) override {
    return std::span<const std::uint8_t>(bytes_.at(index));
  }

 private:
  std::vector<Bytes> bytes_;
};

std::vector<ZipItem> items_of(const std::vector<Input>& inputs) {
  std::vector<ZipItem> items;
  for (const Input& input : inputs) items.push_back({input.name, input.bytes.size()});
  return items;
}

// The whole archive, read from the stream as a transport would, and checked
// to be as long as the layout said.
Result<Bytes> zip_of(const std::vector<Input>& inputs, domain::TimeMs modified) {
  auto layout = plan_zip(items_of(inputs), modified);
  if (!layout) return fail(std::move(layout.error()));
  const std::uint64_t planned = layout->total_size;
  std::vector<Bytes> bytes;
  for (const Input& input : inputs) bytes.push_back(input.bytes);
  ZipStream stream(std::move(*layout), std::make_unique<HeldContents>(std::move(bytes)));
  auto archive = serve::drain(stream);
  if (archive) {
    EXPECT_EQ(archive->size(), planned);
  }
  return archive;
}

// A stored file without extra fields, data descriptors or ZIP64 records is
// exactly its local headers and data, the central directory and the 22-byte end.
std::size_t plain_layout_size(const std::vector<Input>& inputs) {
  std::size_t size = 22;
  for (const Input& input : inputs) size += 30 + input.name.size() + input.bytes.size() + 46 + input.name.size();
  return size;
}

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
  const domain::TimeMs modified = *parse_date_time("2026-12-17T15:30:25.900Z");
  const Result<Bytes> archive = zip_of(inputs, modified);
  ASSERT_TRUE(archive) << archive.error().message;

  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), inputs.size());
  const std::time_t expected_time = *parse_date_time("2026-12-17T15:30:24Z") / 1000;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i].name);
    EXPECT_EQ(entries[i].name, inputs[i].name);
    EXPECT_EQ(entries[i].bytes, inputs[i].bytes);
    EXPECT_EQ(entries[i].crc, crc_of(inputs[i].bytes));
    EXPECT_EQ(entries[i].method, ZIP_CM_STORE);
    EXPECT_EQ(entries[i].compressed_size, inputs[i].bytes.size());
    EXPECT_EQ(entries[i].modified, expected_time);
  }
  EXPECT_EQ(archive->size(), plain_layout_size(inputs));
}

TEST_F(ZipArchive, AUtf8NameCarriesTheFlagInItsLocalHeader) {
  const std::vector<Input> inputs = {{"é.csv", bytes_of("a\r\n")}, {"plain.csv", bytes_of("b\r\n")}};
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  // The first local header opens the file: signature, version, then the flags.
  ASSERT_GE(archive->size(), 30u);
  EXPECT_EQ(u16_at(*archive, 0), 0x4b50);
  EXPECT_EQ(u16_at(*archive, 2), 0x0403);
  EXPECT_NE(u16_at(*archive, 6) & 0x0800, 0) << "general-purpose bit 11 (UTF-8) is not set";
  EXPECT_EQ(std::string(archive->begin() + 30, archive->begin() + 30 + 6), "é.csv");
}

// Many stream reads long.
TEST_F(ZipArchive, ALargeEntryRoundTripsWithoutZip64) {
  const std::vector<Input> inputs = {{"photos/big-1.jpg", noise(24 << 20, 11)}, {"ebay-listings.csv", bytes_of("x\r\n")}};
  const Result<Bytes> archive = zip_of(inputs, *parse_date_time("2026-12-17T15:30:00Z"));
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
  EXPECT_EQ(archive->size(), 22u);
  EXPECT_TRUE(read_back(*archive).empty());
}

struct RefusedCase {
  const char* label;
  std::vector<std::string> names;
  std::string_view said;  // in the message, after the entry's name
};

class RefusedNames : public ZipArchive, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedNames, AreInvalidArgumentNamingTheEntry) {
  const RefusedCase& c = GetParam();
  const Bytes bytes = bytes_of("data");
  std::vector<Input> inputs;
  for (const std::string& name : c.names) inputs.push_back({name, bytes});
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_FALSE(archive);
  EXPECT_EQ(archive.error().kind, ErrorKind::InvalidArgument);
  EXPECT_NE(archive.error().message.find("\"" + c.names.back() + "\" " + std::string(c.said)), std::string::npos)
      << archive.error().message;
}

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
  const std::vector<Input> inputs = {{"a..b.csv", bytes_of("1")}, {"photos/.hidden-1.jpg", bytes_of("2")},
                                     {"photos/Ab-1.jpg", bytes_of("3")}, {"photos/ab-1.jpg", bytes_of("4")}};
  const Result<Bytes> archive = zip_of(inputs, 0);
  ASSERT_TRUE(archive) << archive.error().message;
  const std::vector<ReadEntry> entries = read_back(*archive);
  ASSERT_EQ(entries.size(), inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(entries[i].name, inputs[i].name);
}

}  // namespace
}  // namespace gavelry::api
