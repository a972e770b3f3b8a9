/*
 * Compresses plain texts into Brotli blobs and hands them to an AssetStore, so handlers can be
 * tested without packed files. The vectors here own the keys, blobs and hashes that the store is
 * built from, and the store is built last. Adding document hashes builds a new store from the same
 * entries.
 */
#pragma once
// A small asset store built in memory from plain texts, for handler tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_store.hpp"
#include "pack.hpp"

namespace gavelry::testing {

class StoreFixture {
 public:
  // files: key -> content; corrupt: keys whose stored value is not Brotli.
  using Files = std::map<std::string, std::string>;

  explicit StoreFixture(const Files& files,
                        std::vector<assets::CspHashSource> script_hashes = {},
                        std::vector<std::string> corrupt = {})
      : script_hashes_(std::move(script_hashes)) {
    // Entries come out in key order because Files is a sorted map. A key in corrupt that is
    // missing from files has no effect.
    for (const auto& [key, content] : files) {
      keys_.push_back(std::make_unique<std::string>(key));
      const std::vector<std::uint8_t> raw(content.begin(), content.end());
      const bool broken = std::find(corrupt.begin(), corrupt.end(), key) != corrupt.end();
      blobs_.push_back(broken ? std::vector<std::uint8_t>{0xde, 0xad, 0xbe, 0xef}
                              : pack::brotli_compress(raw, true));
    }
    // Entries are made only once blobs_ has stopped growing, since growth would move its elements.
    for (std::size_t i = 0; i < keys_.size(); ++i) entries_.push_back({*keys_[i], blobs_[i]});
    store_ = std::make_unique<assets::AssetStore>(entries_, script_hashes_, document_hashes_);
  }

  // Replaces the store, so a reference taken from store() earlier no longer holds. The new key
  // gets no blob, and entries_ stays as it was.
  void add_document_hashes(std::string key, std::vector<assets::CspHashSource> sources) {
    keys_.push_back(std::make_unique<std::string>(std::move(key)));
    document_sources_.push_back(std::make_unique<std::vector<assets::CspHashSource>>(std::move(sources)));
    document_hashes_.push_back({*keys_.back(), *document_sources_.back()});
    store_ = std::make_unique<assets::AssetStore>(entries_, script_hashes_, document_hashes_);
  }

  const assets::AssetStore& store() const { return *store_; }

 private:
  // Each key has its own allocation, so its address stays the same when add_document_hashes()
  // makes this vector grow.
  std::vector<std::unique_ptr<std::string>> keys_;
  std::vector<std::vector<std::uint8_t>> blobs_;
  std::vector<assets::AssetEntry> entries_;
  std::vector<assets::CspHashSource> script_hashes_;
  std::vector<std::unique_ptr<std::vector<assets::CspHashSource>>> document_sources_;
  std::vector<assets::DocumentHashes> document_hashes_;
  // Declared last and so destroyed first, before the data it was built from.
  std::unique_ptr<assets::AssetStore> store_;
};

}  // namespace gavelry::testing
