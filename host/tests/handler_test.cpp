// The request handler over small in-memory stores: the rules that the real
// build does not exercise (nonces, style hashes, exemptions, failures).

#include <gtest/gtest.h>

#include "serve/content_security_policy.hpp"
#include "serve/request_handler.hpp"
#include "store_fixture.hpp"

namespace gavelry {
namespace {

using assets::CspHashSource;
using assets::CspSourceKind;

constexpr char kOrigin[] = "gavelry://localhost";
constexpr char kPolicy[] = "default-src 'self'; script-src 'unsafe-inline'; style-src 'self'";

serve::ServeConfig config_for(const assets::AssetStore& store, std::optional<std::string> csp = kPolicy) {
  serve::ServeConfig config;
  config.store = &store;
  config.origin = kOrigin;
  config.csp = std::move(csp);
  config.nonce = [n = std::uint64_t{41}]() mutable { return ++n; };  // 42, 43, ...
  return config;
}

std::string text(const serve::Response& r) { return {r.body.begin(), r.body.end()}; }

serve::Response get(const serve::AppOriginHandler& handler, const std::string& path) {
  return handler(serve::Request{std::string(kOrigin) + path, "GET", {}, {}});
}

TEST(RequestHandler, NoncePlaceholdersGetFreshNoncesListedInThePolicy) {
  const std::string page = std::string("<!doctype html><script nonce=\"") + std::string(serve::kScriptNoncePlaceholder) +
                           "\"></script><script nonce=\"" + std::string(serve::kScriptNoncePlaceholder) +
                           "\"></script><style nonce=\"" + std::string(serve::kStyleNoncePlaceholder) + "\"></style>";
  testing::StoreFixture fixture({{"/index.html", page}}, {{CspSourceKind::Script, "'sha256-AAA='"}});
  const serve::AppOriginHandler handler(config_for(fixture.store()));

  const serve::Response response = get(handler, "/");
  EXPECT_EQ(text(response),
            "<!doctype html><script nonce=\"42\"></script><script nonce=\"43\"></script><style nonce=\"44\"></style>");
  EXPECT_EQ(*response.header("Content-Security-Policy"),
            "default-src 'self'; script-src 'unsafe-inline' 'self' 'nonce-42' 'nonce-43' 'sha256-AAA='; "
            "style-src 'self' 'nonce-44'");
}

TEST(RequestHandler, DocumentHashesApplyOnlyToTheirOwnDocument) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/index.html", "<html>a</html>"}, {"/other.html", "<html>b</html>"}});
  fixture.add_document_hashes("/other.html", {{CspSourceKind::Style, "'sha256-STYLE='"},
                                              {CspSourceKind::Script, "'sha256-SCRIPT='"}});
  const serve::AppOriginHandler handler(config_for(fixture.store()));

  EXPECT_EQ(*get(handler, "/").header("Content-Security-Policy"), kPolicy);  // untouched without sources
  EXPECT_EQ(*get(handler, "/other").header("Content-Security-Policy"),
            "default-src 'self'; script-src 'unsafe-inline' 'self' 'sha256-SCRIPT='; style-src 'self' 'sha256-STYLE='");
}

TEST(RequestHandler, ExemptDirectivesAndMissingPolicyStayAsConfigured) {
  const std::string page = "<html><script nonce=\"" + std::string(serve::kScriptNoncePlaceholder) + "\"></script>";
  testing::StoreFixture fixture({{"/index.html", page}}, {{CspSourceKind::Script, "'sha256-AAA='"}});

  serve::ServeConfig exempt = config_for(fixture.store());
  exempt.keep_script_src = true;
  const serve::Response kept = get(serve::AppOriginHandler(exempt), "/");
  EXPECT_EQ(*kept.header("Content-Security-Policy"), kPolicy);
  EXPECT_EQ(text(kept), page);  // the placeholder is left for nobody to fill

  const serve::Response bare = get(serve::AppOriginHandler(config_for(fixture.store(), std::nullopt)), "/");
  EXPECT_EQ(bare.header("Content-Security-Policy"), nullptr);
  EXPECT_EQ(text(bare), page);
}

TEST(RequestHandler, PolicyWithoutScriptSrcGainsOne) {
  testing::StoreFixture fixture({{"/index.html", "<html></html>"}}, {{CspSourceKind::Script, "'sha256-AAA='"}});
  const serve::AppOriginHandler handler(config_for(fixture.store(), "default-src 'none'"));
  EXPECT_EQ(*get(handler, "/").header("Content-Security-Policy"),
            "default-src 'none'; script-src 'self' 'sha256-AAA='");
}

TEST(RequestHandler, WithoutAFallbackDocumentAnswers500WithThePath) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/app.js", "console.log(1)"}});
  const serve::AppOriginHandler handler(config_for(fixture.store()));

  const struct {
    std::string path, message;
  } cases[] = {
      {"", "asset not found: index.html"},
      {"/lots/", "asset not found: lots"},
      {"/a%20b", "asset not found: a b"},
      {"/%FF", "asset not found: \xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const serve::Response response = get(handler, c.path);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(text(response), c.message);
    EXPECT_EQ(response.headers, (std::vector<serve::Header>{{"Content-Type", "text/plain"},
                                                            {"Access-Control-Allow-Origin", kOrigin}}));
  }
  EXPECT_EQ(text(get(handler, "/app.js")), "console.log(1)");
}

TEST(RequestHandler, CorruptEntryFallsThroughToTheNextCandidate) {
  testing::StoreFixture fixture({{"/index.html", "<html>home</html>"}, {"/broken", "x"}, {"/broken.html", "<p>b</p>"}},
                                {}, {"/broken"});
  const serve::AppOriginHandler handler(config_for(fixture.store()));
  EXPECT_EQ(text(get(handler, "/broken")), "<p>b</p>");

  testing::StoreFixture no_fallback({{"/index.html", "<html></html>"}}, {}, {"/index.html"});
  EXPECT_EQ(get(serve::AppOriginHandler(config_for(no_fallback.store())), "/").status, 500);
}

TEST(RequestHandler, DocumentsAreReadAsUtf8WithReplacement) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/index.html", "<html>caf\xC3\xA9 \xFF</html>"}});
  const serve::AppOriginHandler handler(config_for(fixture.store(), std::nullopt));
  EXPECT_EQ(text(get(handler, "/")), "<html>caf\xC3\xA9 \xEF\xBF\xBD</html>");
}

TEST(RequestHandler, SystemNoncesDiffer) {
  // 64 random bits twice in a row are equal with probability 2^-64.
  EXPECT_NE(serve::system_random_u64(), serve::system_random_u64());
}

}  // namespace
}  // namespace gavelry
