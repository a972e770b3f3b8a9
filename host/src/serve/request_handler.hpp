#pragma once
// Answers every request under the app origin from the asset store. Pure: it
// reads the store, its configuration and the system's random source (for CSP
// nonces), never the file system or the network, and keeps no state.

#include <cstdint>
#include <optional>
#include <string>

#include "assets/asset_store.hpp"
#include "core/result.hpp"
#include "serve/content_security_policy.hpp"
#include "serve/http_types.hpp"

namespace gavelry::serve {

// 64 bits from the operating system's random source.
Result<std::uint64_t> system_random_u64();

struct ServeConfig {
  std::string origin;                  // "gavelry://localhost"
  std::optional<std::string> csp;      // policy for documents; none: documents go out untouched
  bool keep_script_src = false;        // exempt "script-src" from nonces and hashes
  bool keep_style_src = false;         // exempt "style-src" likewise
  NonceSource nonce = system_random_u64;
};

class AppOriginHandler {
 public:
  // The store must outlive the handler.
  AppOriginHandler(const assets::AssetStore& store, ServeConfig config);

  // Only the URL is read: every method and every body get the same answer. A
  // path the store cannot answer is a 500 response; an error means no
  // response could be made (the random source failed).
  Result<Response> operator()(const Request& request) const;

  const ServeConfig& config() const { return config_; }

 private:
  const assets::AssetStore* store_;
  ServeConfig config_;
};

}  // namespace gavelry::serve
