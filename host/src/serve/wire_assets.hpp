#pragma once
// What the loopback HTTP server adds to the handler on the wire. An asset
// that is not a document goes out as the Brotli bytes it is stored as when
// the client accepts them (no decompression per request); every such asset
// carries an ETag from its stored content and is answered 304 when the client
// already holds it; content-hashed files under "/assets/" may be kept for a
// year. Documents stay with the handler: each carries fresh nonces, so they
// are never cached.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "assets/asset_store.hpp"
#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::serve {

// Whether an Accept-Encoding value admits `coding` ("br"): named or "*",
// and not with q=0.
bool accepts_encoding(std::string_view accept_encoding, std::string_view coding);

// Whether an If-None-Match value names `etag` (weak comparison) or is "*".
bool none_match_names(std::string_view if_none_match, std::string_view etag);

class WireAssets {
 public:
  // Reads every asset once (its type may be sniffed from its bytes); the
  // store must outlive this. Fails when an asset does not decompress.
  static Result<WireAssets> index(const assets::AssetStore& store, std::string origin);

  // The answer to a request for a stored asset that is not a document;
  // nothing for a document (and for what the store does not hold), which the
  // handler answers.
  std::optional<Result<Response>> answer(const Request& request) const;

  // The headers a document answer gets on the wire.
  static void mark_document(Response& response);

 private:
  struct Asset {
    std::span<const std::uint8_t> brotli;
    std::string content_type;
    std::string etag;     // of the decoded bytes as sent
    std::string etag_br;  // of the Brotli bytes as sent
    bool immutable = false;
  };

  WireAssets(const assets::AssetStore& store, std::string origin) : store_(&store), origin_(std::move(origin)) {}

  const assets::AssetStore* store_;
  std::string origin_;
  std::unordered_map<std::string_view, Asset> assets_;  // by key; documents absent
  std::unordered_set<std::string_view> documents_;
};

}  // namespace gavelry::serve
