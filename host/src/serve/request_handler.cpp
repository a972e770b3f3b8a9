/*
 * Turns a request URL into a response by normalizing the path, taking the first stored candidate
 * and, for HTML, applying the configured policy. The document is decoded to text, handed to
 * apply_document_policy and put back into the same byte buffer, which later becomes the body. The
 * policy string travels separately and ends up as a header. A missing asset still yields a
 * response, while a policy failure yields an error and no document.
 */
#include "serve/request_handler.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "serve/content_type.hpp"
#include "serve/request_path.hpp"
#include "serve/text_decoding.hpp"

namespace gavelry::serve {
namespace {

struct StoredAsset {
  std::string key;
  assets::Bytes bytes;
};

// The first candidate key the store holds and can decompress: a key that is
// missing or corrupt falls through to the next one.
Result<StoredAsset> first_stored(const assets::AssetStore& store, const std::string& path) {
  // Reused for each key, so the error returned after the loop is the one for the last candidate,
  // "/index.html".
  Result<assets::Bytes> bytes;
  for (std::string& key : candidate_keys(path)) {
    if ((bytes = store.get(key))) return StoredAsset{std::move(key), std::move(*bytes)};
  }
  return fail(std::move(bytes.error()));
}

}  // namespace

Result<std::uint64_t> system_random_u64() {
  std::uint64_t value = 0;
  auto* out = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on from filled until all 8 are there.
  while (filled < sizeof value) {
    const ssize_t got = getrandom(out + filled, sizeof value - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(ErrorKind::System, std::string("the system's random source failed: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return value;
}

AppOriginHandler::AppOriginHandler(const assets::AssetStore& store, ServeConfig config)
    : store_(&store), config_(std::move(config)) {}

Result<Response> AppOriginHandler::operator()(const Request& request) const {
  const std::string path = normalize_request_path(path_after_origin(request.url, config_.origin));

  Result<StoredAsset> asset = first_stored(*store_, path);
  if (!asset) {
    const std::string message = "asset not found: " + path;
    return Response{500,
                    {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", config_.origin}},
                    {message.begin(), message.end()}};
  }

  assets::Bytes& bytes = asset->bytes;
  std::optional<std::string> policy_header;
  // Tests the stored key, not the path: "about" answered from "/about.html" is a document too.
  if (asset->key.ends_with(".html")) {
    std::string document = utf8_lossy(bytes);
    if (config_.csp) {
      Result<std::string> policy = apply_document_policy(document, *config_.csp, store_->csp_hashes(asset->key),
                                                         config_.nonce, {config_.keep_script_src, config_.keep_style_src});
      if (!policy) return fail(std::move(policy.error()));
      policy_header = std::move(*policy);
    }
    bytes.assign(document.begin(), document.end());
  }

  Response response;
  response.headers.push_back({"Access-Control-Allow-Origin", config_.origin});
  // Looks at the bytes, so it must come before they are moved into the body.
  response.headers.push_back({"Content-Type", content_type_for(path, bytes)});
  if (policy_header) response.headers.push_back({"Content-Security-Policy", std::move(*policy_header)});
  response.body = std::move(bytes);
  return response;
}

}  // namespace gavelry::serve
