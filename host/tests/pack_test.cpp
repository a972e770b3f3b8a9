// The packing step: compression, hash sources and the directory checks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "assets/asset_store.hpp"
#include "pack.hpp"
#include "store_fixture.hpp"

namespace gavelry::pack {
namespace {

namespace fs = std::filesystem;

// Each instance owns a fresh directory that lives as long as the object does. The process id keeps
// test processes running side by side apart, and the counter does the same for several instances
// within one process.
class TempDir {
 public:
  TempDir() : path_(fs::temp_directory_path() / ("gavelry-pack-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Parent directories are created first because an output stream makes none itself. The stream is
  // a temporary, flushed and closed at the end of the statement, so the file is complete on
  // return.
  void write(const std::string& relative, const std::string& content) const {
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << content;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

Bytes bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Pack, StoreRoundTripsEveryFileUnderItsKey) {
  TempDir dist;
  const std::string script(20000, 'x');
  dist.write("index.html", "<!doctype html><html></html>");
  dist.write("assets/app-1.js", script);
  dist.write("assets/more-2.js", "let a;");
  dist.write("assets/site.css", "body{color:red}");
  // The explicit length keeps the NUL byte: built from the literal alone, the string would stop
  // there and hold three bytes.
  dist.write("img/logo.jpg", std::string("\xFF\xD8\xFF\x00\x01", 5));
  dist.write("empty.txt", "");

  const PackedStore packed = pack_directory(dist.path());
  // Keys are relative paths with a leading slash, in sorted order rather than in the order
  // written. The size check at the end relies on this: index 0 is the long script.
  std::vector<std::string> keys;
  for (const auto& f : packed.files) keys.push_back(f.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"/assets/app-1.js", "/assets/more-2.js", "/assets/site.css",
                                            "/empty.txt", "/img/logo.jpg", "/index.html"}));
  EXPECT_EQ(packed.documents, (std::vector<std::string>{"/index.html"}));
  // Hashes cover the scripts alone and follow key order, so app-1 comes before more-2.
  EXPECT_EQ(packed.script_hashes, (std::vector<std::string>{sha256_source(bytes(script)), sha256_source(bytes("let a;"))}));

  // The store receives only the compressed bytes, so a match with the raw content shows that
  // compression and decompression undo each other, for the empty file too.
  std::vector<assets::AssetEntry> entries;
  for (const auto& f : packed.files) entries.push_back({f.key, f.brotli});
  const assets::AssetStore store(entries, {}, {});
  for (const auto& f : packed.files) {
    SCOPED_TRACE(f.key);
    EXPECT_EQ(store.get(f.key), f.raw);
  }
  EXPECT_LT(packed.files[0].brotli.size(), 100u);  // 20,000 repeated bytes compress to almost nothing
}

// The single quotes belong to the value, as a content security policy expects them. A 32-byte
// digest takes 44 base64 characters, the last one padding.
TEST(Pack, HashSourceIsBase64OfTheSha256Digest) {
  // Known digests: SHA-256("") and SHA-256("abc").
  EXPECT_EQ(sha256_source({}), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(sha256_source(bytes("abc")), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

TEST(Pack, MissingOrEmptyBuildFailsWithAClearMessage) {
  TempDir dist;
  try {
    pack_directory(dist.path());
    FAIL() << "an empty build was packed";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("is empty"), std::string::npos) << e.what();
  }
  try {
    pack_directory(dist.path() / "nowhere");
    FAIL() << "a missing build was packed";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
  }
  // Nested directories without a single file count as an empty build too.
  fs::create_directories(dist.path() / "only/dirs");
  EXPECT_THROW(pack_directory(dist.path()), PackError);
}

TEST(Pack, RenderedSourceListsEveryEntryAndTheIcon) {
  TempDir dist;
  dist.write("index.html", "<p>");
  dist.write("a.js", "1");
  // Sixteen icon bytes make 2 x 2 pixels of four bytes each.
  const std::string source = render_source(pack_directory(dist.path()), std::vector<std::uint8_t>(16, 7), 2, 2);
  // Array numbers follow key order, not the order of writing: /a.js sorts before /index.html and
  // gets number 0.
  EXPECT_NE(source.find("{\"/a.js\", {kAsset0, "), std::string::npos);
  EXPECT_NE(source.find("{\"/index.html\", {kAsset1, "), std::string::npos);
  EXPECT_NE(source.find(sha256_source(bytes("1"))), std::string::npos);
  EXPECT_NE(source.find("std::span(kWindowIcon, 16), 2, 2"), std::string::npos);
}

// For 1009 bytes, 10 bits hold only 1024 - 16 = 1008, so 11 are needed. The last case shows the
// ceiling: 24 bits is the answer even though the file is larger than that window.
TEST(Pack, WindowIsTheSmallestThatHoldsTheWholeFile) {
  // A window of 2^bits holds 2^bits - 16 bytes.
  const std::pair<std::size_t, int> cases[] = {
      {0, 10}, {1008, 10}, {1009, 11}, {463'364, 19}, {524'272, 19}, {524'273, 20}, {std::size_t{1} << 30, 24}};
  for (const auto& [size, bits] : cases) EXPECT_EQ(window_bits_for(size), bits) << size << " bytes";
}

TEST(AssetStore, DecodesStreamsOfEveryWindowSizeOneAfterAnotherOnOneThread) {
  // Each decode may take over the ring buffer the previous one left behind,
  // whether that is larger or smaller than it needs.
  std::vector<Bytes> originals;
  // By the rule tested above, these sizes call for windows of 19, 11, 17, 20, 18 and 19 bits, so
  // the need both shrinks and grows between neighbours.
  for (std::size_t size : {300'000u, 2'000u, 70'000u, 600'000u, 150'000u, 300'000u}) {
    Bytes data(size);
    std::uint32_t state = static_cast<std::uint32_t>(size);
    for (auto& byte : data) {  // words from a small alphabet, so the match finder has work to do
      // The unsigned arithmetic wraps at 32 bits, and the size is the seed, so each run sees the
      // same data. The top four bits give 0 to 15, hence the letters a to p.
      state = state * 1664525u + 1013904223u;
      byte = static_cast<std::uint8_t>('a' + (state >> 28));
    }
    originals.push_back(std::move(data));
  }
  // The second round starts with whatever the first one left on the thread.
  for (int round = 0; round < 2; ++round) {
    for (const Bytes& original : originals) {
      const auto decoded = assets::brotli_decompress(brotli_compress(original, true));
      ASSERT_TRUE(decoded.has_value()) << original.size() << " bytes";
      EXPECT_TRUE(*decoded == original) << original.size() << " bytes";
    }
  }
}

TEST(AssetStore, TruncatedOrTrailingGarbageDoesNotDecompress) {
  Bytes compressed = brotli_compress(bytes(std::string(5000, 'q') + "tail"), true);
  EXPECT_TRUE(assets::brotli_decompress(compressed).has_value());
  // The compressed stream has to end exactly where the input ends: two bytes fewer or one byte
  // more is an error, not a partial result.
  Bytes truncated(compressed.begin(), compressed.end() - 2);
  EXPECT_FALSE(assets::brotli_decompress(truncated).has_value());
  Bytes trailing = compressed;
  trailing.push_back(0);
  EXPECT_FALSE(assets::brotli_decompress(trailing).has_value());
  // No input at all is not a valid stream, not even one for an empty file.
  EXPECT_FALSE(assets::brotli_decompress({}).has_value());
}

TEST(AssetStore, NamesWhyAnEntryCannotBeHad) {
  // The key in the last list exists but cannot be read, which must be told apart from a key that
  // was never there: Internal against NotFound.
  const gavelry::testing::StoreFixture fixture({{"/index.html", "<p>"}, {"/broken.js", "x"}}, {}, {"/broken.js"});
  const auto missing = fixture.store().get("/missing.js");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
  EXPECT_EQ(missing.error().message, "no asset /missing.js");
  const auto broken = fixture.store().get("/broken.js");
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().kind, ErrorKind::Internal);
  EXPECT_TRUE(broken.error().message.starts_with("asset /broken.js: ")) << broken.error().message;
}

}  // namespace
}  // namespace gavelry::pack
