/*
 * Finds packed web files by exact key and hands back their decompressed bytes, and gathers the
 * hash sources that apply to a document. Both queries only read the spans given at construction.
 */
#include "assets/asset_store.hpp"

#include <algorithm>
#include <string>

namespace gavelry::assets {

AssetStore::AssetStore(std::span<const AssetEntry> entries,
                       std::span<const CspHashSource> script_hashes,
                       std::span<const DocumentHashes> document_hashes)
    : entries_(entries), script_hashes_(script_hashes), document_hashes_(document_hashes) {}

Result<Bytes> AssetStore::get(std::string_view key) const {
  // A handful of entries: a straight scan beats any index and needs no sort order.
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [key](const AssetEntry& e) { return e.key == key; });
  if (entry == entries_.end()) return fail(ErrorKind::NotFound, "no asset " + std::string(key));
  // The decoder knows nothing of keys, so its message gets the key put in front here; the error's
  // kind passes through unchanged.
  return brotli_decompress(entry->brotli).map_error([key](Error error) {
    error.message = "asset " + std::string(key) + ": " + error.message;
    return error;
  });
}

std::vector<CspHashSource> AssetStore::csp_hashes(std::string_view key) const {
  std::vector<CspHashSource> out(script_hashes_.begin(), script_hashes_.end());
  for (const DocumentHashes& document : document_hashes_) {
    // The scan goes on after a match, so lists that share a key are all appended; an unknown key
    // leaves just the script hashes.
    if (document.key == key) out.insert(out.end(), document.sources.begin(), document.sources.end());
  }
  return out;
}

}  // namespace gavelry::assets
