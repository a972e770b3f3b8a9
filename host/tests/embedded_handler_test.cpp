// The request handler over the store packed from the real web build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app_handler.hpp"
#include "assets/embedded.hpp"
#include "build_config.hpp"
#include "config/app_context.hpp"
#include "pack.hpp"
#include "png_rgba.hpp"

namespace gavelry {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as they are on disk, since the tests compare them with
// served bodies. A file that cannot be opened reads as an empty string.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The built file under dist/ whose name starts with prefix and ends with suffix.
std::string built_key(const std::string& dir, const std::string& suffix) {
  // Directory order is unspecified and the first match wins, so the result is definite only while
  // a single file in dir has the suffix.
  for (const auto& item : fs::directory_iterator(fs::path(GAVELRY_DIST_DIR) / dir)) {
    const std::string name = item.path().filename().string();
    if (name.ends_with(suffix)) return "/" + dir + "/" + name;
  }
  // A non-fatal failure is recorded because the function returns a value and runs in the fixture's
  // member initialisers, where a fatal assertion could not return. The test is marked failed and
  // goes on with an empty key.
  ADD_FAILURE() << "no " << suffix << " file in dist/" << dir;
  return {};
}

std::string served_text(const serve::Response& r) { return {r.body.begin(), r.body.end()}; }

// GoogleTest builds a new fixture for each test, so every test gets its own context and handler,
// made the way the application's own factories make them.
class EmbeddedHandlerTest : public ::testing::Test {
 protected:
  EmbeddedHandlerTest()
      : context(config::make_app_context().value()), handler(app::make_app_origin_handler(context).value()) {}

  // Takes the complete URL, origin included, because one case asks for a URL outside the origin.
  // The header list is left empty, and the result is unwrapped, so this suits only requests that
  // get an answer.
  serve::Response get(const std::string& url, const std::string& method = "GET", const std::string& body = "") {
    return handler(serve::Request{url, method, {}, {body.begin(), body.end()}}).value();
  }

  // Must stay above handler: members are initialised in declaration order, and the handler is made
  // from this context.
  config::AppContext context;
  serve::AppOriginHandler handler;
  const std::string origin = "gavelry://localhost";
  const std::string document = read_text(fs::path(GAVELRY_DIST_DIR) / "index.html");
  // The script and stylesheet are found by suffix at run time, so the tests do not depend on the
  // names the web build gives them.
  const std::string script_key = built_key("assets", ".js");
  const std::string style_key = built_key("assets", ".css");
};

// One request and what it must yield. The expected file and the expected type are separate because
// they can disagree: a missing .svg path gets the HTML document under the SVG type.
struct Case {
  std::string url;       // appended to the origin unless it has a scheme
  std::string served;    // dist/ file expected as body: "index.html", "script", "style", "logo-g.jpg", "vite.svg"
  std::string type;      // expected Content-Type
};

TEST_F(EmbeddedHandlerTest, AnswersEachPathFromTheStoreByTheLookupOrder) {
  const std::vector<Case> cases = {
      {"", "index.html", "text/html"},                   // the window's first request
      {"/", "index.html", "text/html"},
      {"/lots", "index.html", "text/html"},              // reload on a client-side route
      {"/assets/", "index.html", "text/html"},           // slash dropped, then the fallback
      {"/index", "index.html", "text/html"},             // found through the ".html" candidate
      {"/index.html", "index.html", "text/html"},
      {"/api/stats", "index.html", "text/html"},
      {"/api/lots?status=SCHEDULED", "index.html", "text/html"},
      {"SCRIPT", "script", "text/javascript"},
      {"STYLE", "style", "text/css"},
      {"/logo-g.jpg", "logo-g.jpg", "image/jpeg"},
      {"/vite.svg", "vite.svg", "image/svg+xml"},
      {"/logo%2Dg.jpg", "logo-g.jpg", "image/jpeg"},     // percent-decoded before lookup
      {"/logo-g.jpg?v=2", "logo-g.jpg", "image/jpeg"},   // queries play no part
      {"/logo-g.jpg#top", "logo-g.jpg", "image/jpeg"},
      {"/missing.svg", "index.html", "image/svg+xml"},   // no sniffing for .svg paths
      {"/missing.js", "index.html", "text/html"},        // sniffing sees the HTML
      {"/%E0%A4%A", "index.html", "text/html"},          // invalid UTF-8 and a stray "%"
      {"/%ZZ/%", "index.html", "text/html"},
      {"https://elsewhere.example/logo-g.jpg", "index.html", "text/html"},  // outside the origin
  };
  for (const Case& c : cases) {
    std::string url = c.url == "SCRIPT" ? origin + script_key : c.url == "STYLE" ? origin + style_key : c.url;
    if (!url.starts_with("gavelry:") && !url.starts_with("https:")) url = origin + url;
    SCOPED_TRACE(url);
    const serve::Response response = get(url);
    EXPECT_EQ(response.status, 200);
    // A fatal check, because the next line dereferences the pointer and header() gives null for an
    // absent header.
    ASSERT_NE(response.header("Content-Type"), nullptr);
    EXPECT_EQ(*response.header("Content-Type"), c.type);
    ASSERT_NE(response.header("Access-Control-Allow-Origin"), nullptr);
    EXPECT_EQ(*response.header("Access-Control-Allow-Origin"), origin);

    // The leading slash has to go: joining a path that starts with "/" to the dist directory would
    // replace the directory instead of extending it.
    const std::string file = c.served == "script"  ? script_key.substr(1)
                             : c.served == "style" ? style_key.substr(1)
                                                   : c.served;
    EXPECT_EQ(served_text(response), read_text(fs::path(GAVELRY_DIST_DIR) / file));
    const bool is_document = c.served == "index.html";
    // The policy follows the document that is served, not the Content-Type, so "/missing.svg"
    // carries one even though its type is image/svg+xml.
    EXPECT_EQ(response.header("Content-Security-Policy") != nullptr, is_document);
    // Content-Type and Access-Control-Allow-Origin come with each answer and the policy is the
    // third, so an unexpected extra header fails here too.
    EXPECT_EQ(response.headers.size(), is_document ? 3u : 2u);
  }
}

TEST_F(EmbeddedHandlerTest, DocumentPolicyCarriesTheHashOfTheBuiltScriptAndNoNonce) {
  // Hash sources of every built script, in key order, computed here from dist/.
  std::vector<fs::path> scripts;
  for (const auto& item : fs::recursive_directory_iterator(GAVELRY_DIST_DIR)) {
    if (item.is_regular_file() && item.path().extension() == ".js") scripts.push_back(item.path());
  }
  // Directory iteration has no fixed order, while the policy is compared as one string, so the
  // hashes must be appended in a stable order.
  std::sort(scripts.begin(), scripts.end());
  // With no scripts the expected policy would hold no hashes, and the test could pass without
  // checking one.
  ASSERT_FALSE(scripts.empty());
  std::string hashes;
  for (const fs::path& file : scripts) {
    const std::string script = read_text(file);
    // The leading space separates each source from the one before it; the first follows
    // 'unsafe-inline' directly. The hash is taken over the raw file bytes.
    hashes += " " + pack::sha256_source({reinterpret_cast<const std::uint8_t*>(script.data()), script.size()});
  }
  // The API origin comes from the build configuration, so the expected text follows a change of
  // that setting without an edit here.
  const std::string expected = std::string("default-src 'self'; connect-src 'self' ") + build_config::kWmsApiOrigin +
                               "; img-src 'self' data: https:; style-src 'self' 'unsafe-inline'; "
                               "script-src 'self' 'unsafe-inline'" + hashes;
  // These are different routes to the same document: the bare origin, the root, the ".html"
  // candidate and two paths that use the fallback.
  for (const char* path : {"", "/", "/index", "/settings", "/api/bids"}) {
    SCOPED_TRACE(path);
    const serve::Response response = get(origin + path);
    ASSERT_NE(response.header("Content-Security-Policy"), nullptr);
    EXPECT_EQ(*response.header("Content-Security-Policy"), expected);
    EXPECT_EQ(response.header("Content-Security-Policy")->find("nonce"), std::string::npos);
  }
}

TEST_F(EmbeddedHandlerTest, EveryMethodAndBodyGetTheSameAnswer) {
  // The GET answer is the reference. The path is a client-side one, so the document with its
  // policy is what gets compared.
  const serve::Response plain = get(origin + "/api/lots");
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "BREW"}) {
    SCOPED_TRACE(method);
    const serve::Response other = get(origin + "/api/lots", method, R"({"title":"Lamp","startingPrice":5})");
    EXPECT_EQ(other.status, plain.status);
    // Comparing all headers covers the policy as well, so a value that changed from one response
    // to the next would show up here.
    EXPECT_EQ(other.headers, plain.headers);
    EXPECT_EQ(other.body, plain.body);
  }
}

TEST(EmbeddedStore, HoldsEveryBuiltFileAndOneHashPerScript) {
  const auto& store = assets::embedded_store();
  std::size_t files = 0, scripts = 0;
  for (const auto& item : fs::recursive_directory_iterator(GAVELRY_DIST_DIR)) {
    if (!item.is_regular_file()) continue;
    ++files;
    // The store's keys are paths relative to dist/ with forward slashes and a leading slash, so
    // dist/assets/a.js is looked up as "/assets/a.js".
    const std::string key = "/" + fs::relative(item.path(), GAVELRY_DIST_DIR).generic_string();
    SCOPED_TRACE(key);
    const auto bytes = store.get(key);
    ASSERT_TRUE(bytes.has_value());
    const std::string text = read_text(item.path());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    if (key.ends_with(".js")) {
      ++scripts;
      // Hashes are asked for under the document's key, not the script's, because the policy that
      // lists them is sent with the document.
      const auto hashes = store.csp_hashes("/index.html");
      const std::string expected =
          pack::sha256_source({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
      // Only presence matters here; the order is covered by the test that compares the whole
      // policy.
      EXPECT_TRUE(std::any_of(hashes.begin(), hashes.end(), [&](const auto& h) { return h.source == expected; }));
    }
  }
  // Each built file was found above, so an equal count means the store holds nothing besides them.
  EXPECT_EQ(store.entries().size(), files);
  EXPECT_EQ(store.csp_hashes("/index.html").size(), scripts);
  EXPECT_FALSE(store.get("/INDEX.HTML").has_value());  // keys are case-sensitive
}

TEST(ApplicationContext, WithoutAnAssetStoreNoHandlerIsMade) {
  config::AppContext ctx = config::make_app_context().value();
  // Everything else in the context stays valid, so the error can only come from the missing store.
  ctx.assets = nullptr;
  const auto handler = app::make_app_origin_handler(ctx);
  ASSERT_FALSE(handler.has_value());
  EXPECT_EQ(handler.error(), (Error{ErrorKind::InvalidArgument, "the request handler needs an asset store", {}}));
}

TEST(ApplicationContext, HoldsTheConfiguredValues) {
  const config::AppContext ctx = config::make_app_context().value();
  EXPECT_EQ(ctx.config.product_name, "Gavelry");
  EXPECT_EQ(ctx.config.identifier, "com.norvane.gavelry");
  EXPECT_EQ(ctx.package_info.version, (version::SemVer{1, 0, 0, "", ""}));
  EXPECT_EQ(ctx.package_info.version.to_string(), "1.0.0");
  EXPECT_EQ(ctx.package_info.description, "Gavelry - Auction Lot Management");
  EXPECT_EQ(ctx.package_info.package_name, "gavelry");
  // Fatal, because front() on an empty list is undefined behaviour.
  ASSERT_EQ(ctx.config.windows.size(), 1u);
  const auto& window = ctx.config.windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Gavelry | Vantory");
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.min_width, 900);
  EXPECT_EQ(window.min_height, 600);
  EXPECT_EQ(ctx.config.bundle_icons.front(), "icons/32x32.png");
  EXPECT_EQ(ctx.page_pattern, config::PagePattern::Plain);
  // Compares addresses: the context must point at the one embedded store and not at a copy.
  EXPECT_EQ(ctx.assets, &assets::embedded_store());
}

TEST(ApplicationContext, DefaultWindowIconIsDecoded32By32Rgba) {
  const config::AppContext ctx = config::make_app_context().value();
  EXPECT_EQ(ctx.default_window_icon.width, 32u);
  EXPECT_EQ(ctx.default_window_icon.height, 32u);
  // 32 x 32 pixels at 4 bytes each make 4096 bytes.
  EXPECT_EQ(ctx.default_window_icon.rgba.size(), 4096u);
  // Stored decoded: exactly the pixels of the bundle's first PNG icon.
  const pack::RgbaImage png = pack::decode_png_rgba(GAVELRY_ICON_PNG);
  const auto rgba = ctx.default_window_icon.rgba;
  // The form of std::equal with both end iterators also compares lengths, so a longer or shorter
  // PNG decode fails instead of being read out of bounds.
  EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), png.pixels.begin(), png.pixels.end()));
  // Guards against a blank icon: at least one byte must differ from the first.
  EXPECT_TRUE(std::any_of(rgba.begin(), rgba.end(), [&](std::uint8_t b) { return b != rgba[0]; }));
}

}  // namespace
}  // namespace gavelry
