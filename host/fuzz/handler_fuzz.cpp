// libFuzzer target: any URL and method must give a well-formed answer from the
// app-origin handler over the real embedded store. Input: the method, a line
// feed, then the URL; a first byte with its low bit set puts the app origin in
// front of the URL so that most inputs reach path resolution.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app_handler.hpp"
#include "config/app_context.hpp"
#include "serve/text_decoding.hpp"

namespace {

using namespace gavelry;

void check(bool ok, const char* what) {
  if (!ok) {
    __builtin_trap();  // libFuzzer reports the input that broke `what`
  }
  (void)what;
}

const serve::AppOriginHandler& handler() {
  static const config::AppContext ctx = config::make_app_context().value();
  static const serve::AppOriginHandler h = app::make_app_origin_handler(ctx).value();
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool with_origin = data[0] & 1;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto newline = input.find('\n');
  serve::Request request;
  if (newline != std::string_view::npos) {
    request.method = std::string(input.substr(0, newline));
    input.remove_prefix(newline + 1);
  }
  request.url = (with_origin ? "gavelry://localhost" : "") + std::string(input);

  const Result<serve::Response> answered = handler()(request);
  check(answered.has_value(), "every request is answered");
  const serve::Response& response = *answered;
  const std::string* type = response.header("Content-Type");
  const std::string* origin = response.header("Access-Control-Allow-Origin");
  check(type && origin && *origin == "gavelry://localhost", "both headers on every answer");
  if (response.status == 500) {
    check(response.headers.size() == 2 && *type == "text/plain", "500 answers are plain text");
    const std::string body(response.body.begin(), response.body.end());
    check(body.starts_with("asset not found: "), "500 answers name the path");
  } else {
    check(response.status == 200, "status is 200 or 500");
    check(!response.body.empty(), "the store holds no empty asset");
    const std::string* policy = response.header("Content-Security-Policy");
    check(response.headers.size() == (policy ? 3u : 2u), "no other headers");
    if (policy) {
      check(policy->find("script-src 'self' 'unsafe-inline' 'sha256-") != std::string::npos, "hash in script-src");
      check(policy->find("nonce") == std::string::npos, "no nonce without placeholders");
    }
  }
  // Decoded paths are always valid UTF-8.
  const std::string decoded = serve::percent_decode_lossy(input);
  check(serve::utf8_lossy({reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()}) == decoded,
        "percent decoding yields valid UTF-8");
  return 0;
}
