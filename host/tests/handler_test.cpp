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
// The two directives differ on purpose. script-src lacks 'self', so the tests can see it being
// added; style-src has it already, so they can see that it is not repeated.
constexpr char kPolicy[] = "default-src 'self'; script-src 'unsafe-inline'; style-src 'self'";

// Passing std::nullopt configures no policy at all, which is different from a policy that gains no
// sources.
serve::ServeConfig config_for(std::optional<std::string> csp = kPolicy) {
  serve::ServeConfig config;
  config.origin = kOrigin;
  config.csp = std::move(csp);
  // The counter lives in the lambda and is raised before it is returned, so the first nonce is 42.
  // Each call of config_for starts a new count, which keeps the expected numbers independent
  // between tests.
  config.nonce = [n = std::uint64_t{41}]() mutable { return ++n; };  // 42, 43, ...
  return config;
}

std::string text(const serve::Response& r) { return {r.body.begin(), r.body.end()}; }

// Unwraps the result, so a request that is meant to fail must call the handler directly.
serve::Response get(const serve::AppOriginHandler& handler, const std::string& path) {
  return handler(serve::Request{std::string(kOrigin) + path, "GET", {}, {}}).value();
}

TEST(RequestHandler, NoncePlaceholdersGetFreshNoncesListedInThePolicy) {
  // Two script placeholders and one style placeholder show that each occurrence gets its own
  // number, not one number per page.
  const std::string page = std::string("<!doctype html><script nonce=\"") + std::string(serve::kScriptNoncePlaceholder) +
                           "\"></script><script nonce=\"" + std::string(serve::kScriptNoncePlaceholder) +
                           "\"></script><style nonce=\"" + std::string(serve::kStyleNoncePlaceholder) + "\"></style>";
  testing::StoreFixture fixture({{"/index.html", page}}, {{CspSourceKind::Script, "'sha256-AAA='"}});
  const serve::AppOriginHandler handler(fixture.store(), config_for());

  const serve::Response response = get(handler, "/");
  EXPECT_EQ(text(response),
            "<!doctype html><script nonce=\"42\"></script><script nonce=\"43\"></script><style nonce=\"44\"></style>");
  // Sources are appended in a fixed order: what the directive had, then 'self' if it was missing,
  // then the nonces, then the hashes. Nonce 44 belongs to the style element, so it appears only
  // under style-src.
  EXPECT_EQ(*response.header("Content-Security-Policy"),
            "default-src 'self'; script-src 'unsafe-inline' 'self' 'nonce-42' 'nonce-43' 'sha256-AAA='; "
            "style-src 'self' 'nonce-44'");
}

TEST(RequestHandler, DocumentHashesApplyOnlyToTheirOwnDocument) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/index.html", "<html>a</html>"}, {"/other.html", "<html>b</html>"}});
  fixture.add_document_hashes("/other.html", {{CspSourceKind::Style, "'sha256-STYLE='"},
                                              {CspSourceKind::Script, "'sha256-SCRIPT='"}});
  const serve::AppOriginHandler handler(fixture.store(), config_for());

  EXPECT_EQ(*get(handler, "/").header("Content-Security-Policy"), kPolicy);  // untouched without sources
  // "/other" is found as "/other.html". The style hash was added before the script hash, yet each
  // lands in the directive of its own kind.
  EXPECT_EQ(*get(handler, "/other").header("Content-Security-Policy"),
            "default-src 'self'; script-src 'unsafe-inline' 'self' 'sha256-SCRIPT='; style-src 'self' 'sha256-STYLE='");
}

TEST(RequestHandler, ExemptDirectivesAndMissingPolicyStayAsConfigured) {
  const std::string page = "<html><script nonce=\"" + std::string(serve::kScriptNoncePlaceholder) + "\"></script>";
  testing::StoreFixture fixture({{"/index.html", page}}, {{CspSourceKind::Script, "'sha256-AAA='"}});

  serve::ServeConfig exempt = config_for();
  // Keeping script-src as configured blocks both additions, the nonce and the hash, so the policy
  // equals kPolicy to the character.
  exempt.keep_script_src = true;
  const serve::Response kept = get(serve::AppOriginHandler(fixture.store(), exempt), "/");
  EXPECT_EQ(*kept.header("Content-Security-Policy"), kPolicy);
  EXPECT_EQ(text(kept), page);  // the placeholder is left for nobody to fill

  // Without a policy there is nowhere to list a nonce, so the placeholder stays in the page as
  // well.
  const serve::Response bare = get(serve::AppOriginHandler(fixture.store(), config_for(std::nullopt)), "/");
  EXPECT_EQ(bare.header("Content-Security-Policy"), nullptr);
  EXPECT_EQ(text(bare), page);
}

TEST(RequestHandler, PolicyWithoutScriptSrcGainsOne) {
  testing::StoreFixture fixture({{"/index.html", "<html></html>"}}, {{CspSourceKind::Script, "'sha256-AAA='"}});
  const serve::AppOriginHandler handler(fixture.store(), config_for("default-src 'none'"));
  // The new directive starts from 'self' and does not copy 'none' from default-src.
  EXPECT_EQ(*get(handler, "/").header("Content-Security-Policy"),
            "default-src 'none'; script-src 'self' 'sha256-AAA='");
}

TEST(RequestHandler, WithoutAFallbackDocumentAnswers500WithThePath) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/app.js", "console.log(1)"}});
  const serve::AppOriginHandler handler(fixture.store(), config_for());

  // The message shows the path after normalising: slashes at the ends removed, percent escapes
  // decoded, an empty path turned into index.html, and an invalid byte replaced by U+FFFD, which
  // is EF BF BD in UTF-8.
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
    // The error answer still carries the allowed origin, but it has no policy because no document
    // is served.
    EXPECT_EQ(response.headers, (std::vector<serve::Header>{{"Content-Type", "text/plain"},
                                                            {"Access-Control-Allow-Origin", kOrigin}}));
  }
  // The missing fallback affects only paths that need it; a stored file is still answered.
  EXPECT_EQ(text(get(handler, "/app.js")), "console.log(1)");
}

// The fixture's third argument names the entries to corrupt. A corrupt entry counts as absent, so
// "/broken" goes on to "/broken.html" before the home page is considered.
TEST(RequestHandler, CorruptEntryFallsThroughToTheNextCandidate) {
  testing::StoreFixture fixture({{"/index.html", "<html>home</html>"}, {"/broken", "x"}, {"/broken.html", "<p>b</p>"}},
                                {}, {"/broken"});
  const serve::AppOriginHandler handler(fixture.store(), config_for());
  EXPECT_EQ(text(get(handler, "/broken")), "<p>b</p>");

  // Here the corrupt entry is the fallback itself, so no candidate is left and the answer is 500.
  testing::StoreFixture no_fallback({{"/index.html", "<html></html>"}}, {}, {"/index.html"});
  EXPECT_EQ(get(serve::AppOriginHandler(no_fallback.store(), config_for()), "/").status, 500);
}

TEST(RequestHandler, DocumentsAreReadAsUtf8WithReplacement) {
  testing::StoreFixture fixture(testing::StoreFixture::Files{{"/index.html", "<html>caf\xC3\xA9 \xFF</html>"}});
  // No policy is configured, so the replacement is shown not to depend on policy handling. The
  // valid two-byte sequence stays and only the lone FF changes.
  const serve::AppOriginHandler handler(fixture.store(), config_for(std::nullopt));
  EXPECT_EQ(text(get(handler, "/")), "<html>caf\xC3\xA9 \xEF\xBF\xBD</html>");
}

TEST(RequestHandler, AFailingNonceSourceLeavesOnlyDocumentsThatNeedANonceUnanswered) {
  const std::string page = "<html><style nonce=\"" + std::string(serve::kStyleNoncePlaceholder) + "\"></style>";
  testing::StoreFixture fixture({{"/index.html", page}, {"/plain.html", "<p>"}, {"/app.js", "let a;"}});
  serve::ServeConfig config = config_for();
  config.nonce = []() -> Result<std::uint64_t> { return fail(ErrorKind::System, "no entropy"); };
  const serve::AppOriginHandler handler(fixture.store(), config);

  // Called directly because get() would unwrap the error this test wants to inspect.
  const Result<serve::Response> document = handler(serve::Request{std::string(kOrigin) + "/", "GET", {}, {}});
  ASSERT_FALSE(document.has_value());
  EXPECT_EQ(document.error(), (Error{ErrorKind::System, "no entropy", {}}));
  // This page has a policy but no placeholder, so the failing source does not matter to it.
  EXPECT_EQ(get(handler, "/plain.html").status, 200);
  EXPECT_EQ(text(get(handler, "/app.js")), "let a;");
}

TEST(RequestHandler, SystemNoncesDiffer) {
  // 64 random bits twice in a row are equal with probability 2^-64.
  EXPECT_NE(serve::system_random_u64().value(), serve::system_random_u64().value());
}

}  // namespace
}  // namespace gavelry
