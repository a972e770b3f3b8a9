#pragma once
// The web document as it lives inside the executable: every file of the build
// kept as one raw Brotli stream under its path, plus the content-security hash
// sources computed from the uncompressed bytes when the store was packed.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace gavelry::assets {

using Bytes = std::vector<std::uint8_t>;

struct AssetEntry {
  std::string_view key;  // "/index.html", "/assets/index-<hash>.js", ...
  std::span<const std::uint8_t> brotli;
};

enum class CspSourceKind { Script, Style };

struct CspHashSource {
  CspSourceKind kind;
  std::string_view source;  // "'sha256-<Base64>'"
};

struct DocumentHashes {
  std::string_view key;
  std::span<const CspHashSource> sources;
};

// A read-only view over packed data; it owns nothing, so the spans it is given
// must outlive it (the embedded store points into static data).
class AssetStore {
 public:
  AssetStore(std::span<const AssetEntry> entries, std::span<const CspHashSource> script_hashes,
             std::span<const DocumentHashes> document_hashes);

  // The decompressed bytes of the entry: NotFound when the key is unknown,
  // Internal when its value does not decompress. Decompresses on every call;
  // nothing is cached.
  Result<Bytes> get(std::string_view key) const;

  // The script hash list followed by the document's own list, if it has one.
  std::vector<CspHashSource> csp_hashes(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const CspHashSource> script_hashes_;
  std::span<const DocumentHashes> document_hashes_;
};

// Decodes one complete raw Brotli stream; Internal when it is corrupt or
// truncated, Unavailable when the decoder cannot be had.
Result<Bytes> brotli_decompress(std::span<const std::uint8_t> compressed);

}  // namespace gavelry::assets
