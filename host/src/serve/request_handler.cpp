#include "serve/request_handler.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "serve/content_security_policy.hpp"
#include "serve/content_type.hpp"
#include "serve/request_path.hpp"
#include "serve/text_decoding.hpp"

namespace gavelry::serve {

std::uint64_t system_random_u64() {
  std::uint64_t value = 0;
  auto* out = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  while (filled < sizeof value) {
    const ssize_t got = getrandom(out + filled, sizeof value - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("the system's random source failed: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return value;
}

AppOriginHandler::AppOriginHandler(ServeConfig config) : config_(std::move(config)) {
  if (config_.store == nullptr) throw std::invalid_argument("the request handler needs an asset store");
}

Response AppOriginHandler::operator()(const Request& request) const {
  const std::string path = normalize_request_path(path_after_origin(request.url, config_.origin));

  std::optional<assets::Bytes> bytes;
  std::string resolved_key;
  for (std::string& key : candidate_keys(path)) {
    if ((bytes = config_.store->get(key))) {
      resolved_key = std::move(key);
      break;
    }
  }

  if (!bytes) {
    const std::string message = "asset not found: " + path;
    return Response{500,
                    {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", config_.origin}},
                    {message.begin(), message.end()}};
  }

  std::optional<std::string> policy_header;
  if (resolved_key.ends_with(".html")) {
    std::string document = utf8_lossy(*bytes);
    if (config_.csp) {
      policy_header = apply_document_policy(document, *config_.csp, config_.store->csp_hashes(resolved_key),
                                            config_.nonce, {config_.keep_script_src, config_.keep_style_src});
    }
    bytes->assign(document.begin(), document.end());
  }

  Response response;
  response.headers.push_back({"Access-Control-Allow-Origin", config_.origin});
  response.headers.push_back({"Content-Type", content_type_for(path, *bytes)});
  if (policy_header) response.headers.push_back({"Content-Security-Policy", std::move(*policy_header)});
  response.body = std::move(*bytes);
  return response;
}

}  // namespace gavelry::serve
