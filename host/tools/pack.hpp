#pragma once
// The packing step: turns the web build directory into the asset store's
// generated C++ source (Brotli entries plus content-security hash sources).

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gavelry::pack {

using Bytes = std::vector<std::uint8_t>;

struct PackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PackedFile {
  std::string key;  // the path under the build directory with a leading "/"
  Bytes raw;
  Bytes brotli;
};

struct PackedStore {
  std::vector<PackedFile> files;              // sorted by key
  std::vector<std::string> script_hashes;     // one per ".js" file, in key order
  std::vector<std::string> documents;         // keys of the HTML files (no own hashes)
};

// One raw Brotli stream at the highest quality, text mode for text files, with
// the smallest window that still covers the whole file.
Bytes brotli_compress(std::span<const std::uint8_t> data, bool text);

// The smallest Brotli window (in bits) that holds `size` bytes, 10 to 24.
int window_bits_for(std::size_t size);

// "'sha256-<Base64 of the SHA-256 digest>'"
std::string sha256_source(std::span<const std::uint8_t> data);

// Reads and compresses every regular file under dist. Throws PackError when the
// directory is missing, is not a directory, or holds no file.
PackedStore pack_directory(const std::filesystem::path& dist);

// The C++ source defining gavelry::assets::embedded_store() and the decoded
// default window icon.
std::string render_source(const PackedStore& store, std::span<const std::uint8_t> icon_rgba,
                          std::uint32_t icon_width, std::uint32_t icon_height);

}  // namespace gavelry::pack
