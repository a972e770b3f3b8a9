// The wire layer of the loopback server: stored Brotli bytes for clients that
// take them, content tags and 304s, year-long caching only for hashed files,
// and documents always left to the handler.

#include <gtest/gtest.h>

#include <string>

#include "assets/asset_store.hpp"
#include "serve/wire_assets.hpp"
#include "store_fixture.hpp"

namespace gavelry {
namespace {

// The same origin goes to the index below and in front of each request path, so the wire layer
// sees full URLs under the origin it was built for.
constexpr char kOrigin[] = "gavelry://localhost";

serve::Request request(const std::string& path, std::vector<serve::Header> headers = {}, std::string method = "GET") {
  return serve::Request{std::string(kOrigin) + path, std::move(method), std::move(headers), {}};
}

std::string header(const serve::Response& response, std::string_view name) {
  const std::string* value = response.header(name);
  return value ? *value : "<none>";
}

class WireAssetsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the fixture must stay above the wire layer that is
  // indexed from its store. It is also destroyed after it, which matters because responses can
  // point straight into the stored bytes.
  testing::StoreFixture fixture{{{"/index.html", "<!doctype html><p>doc</p>"},
                                 {"/about.html", "<!doctype html><p>about</p>"},
                                 {"/assets/index-abc123.js", "console.log('a script long enough to matter');"},
                                 {"/icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"}}};
  serve::WireAssets wire = serve::WireAssets::index(fixture.store(), kOrigin).value();

  // Gives a view of the entry's Brotli bytes without copying them, so a test can compare addresses
  // as well as contents. An unknown key gives an empty span.
  std::span<const std::uint8_t> stored(std::string_view key) {
    for (const auto& entry : fixture.store().entries()) {
      if (entry.key == key) return entry.brotli;
    }
    return {};
  }
};

TEST_F(WireAssetsTest, BrotliClientsGetTheStoredBytesOthersTheDecodedOnes) {
  // The answer has two layers. An empty outer one means the path is left to the handler, so both
  // are checked before ** reaches the response.
  const auto brotli = wire.answer(request("/assets/index-abc123.js", {{"Accept-Encoding", "gzip, deflate, br"}}));
  ASSERT_TRUE(brotli && *brotli);
  const serve::Response& compressed = **brotli;
  EXPECT_EQ(compressed.status, 200);
  EXPECT_EQ(header(compressed, "Content-Encoding"), "br");
  EXPECT_EQ(header(compressed, "Vary"), "Accept-Encoding");
  EXPECT_EQ(header(compressed, "Content-Type"), "text/javascript");
  EXPECT_EQ(header(compressed, "Cache-Control"), "public, max-age=31536000, immutable");
  const auto bytes = stored("/assets/index-abc123.js");
  // Comparing the data pointers is deliberate: equal contents at another address would fail here.
  EXPECT_TRUE(compressed.bytes().data() == bytes.data() && compressed.bytes().size() == bytes.size())
      << "the stored bytes themselves, not a copy";
  EXPECT_EQ(assets::brotli_decompress(compressed.bytes()).value(),
            fixture.store().get("/assets/index-abc123.js").value());

  // These are different ways to rule Brotli out: an empty list, a list without it, an explicit
  // zero weight, and a wildcard with zero weight. Each must give the decoded bytes, still with
  // Vary, since the choice depended on the request header.
  for (const char* refusal : {"", "gzip", "br;q=0", "gzip, br; q=0.0", "*;q=0"}) {
    const auto plain = wire.answer(request("/assets/index-abc123.js", {{"Accept-Encoding", refusal}}));
    ASSERT_TRUE(plain && *plain) << refusal;
    EXPECT_EQ(header(**plain, "Content-Encoding"), "<none>") << refusal;
    const auto sent = (**plain).bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin(), sent.end()), fixture.store().get("/assets/index-abc123.js").value())
        << refusal;
    EXPECT_EQ(header(**plain, "Vary"), "Accept-Encoding") << refusal;
    EXPECT_NE(header(**plain, "ETag"), header(compressed, "ETag")) << "each representation has its own tag";
  }
}

// An explicit entry beats the wildcard: "*" alone admits br, but "*, br;q=0" refuses it. Names
// match whole and without regard to case, so "BR" counts and "brotli" does not. Any spelling of
// zero refuses, and empty list items, as in " , ,br , ", are skipped.
TEST_F(WireAssetsTest, AcceptEncodingIsReadAsItsGrammarSays) {
  const struct {
    std::string_view value;
    bool br;
  } cases[] = {
      {"br", true},        {"BR", true},         {"gzip, br", true},    {"br;q=0.5", true}, {"*", true},
      {"gzip, *;q=0.1", true}, {"", false},      {"gzip", false},       {"br;q=0", false},  {"br; q=0.000", false},
      {"*, br;q=0", false}, {"brotli", false},   {" , ,br , ", true},
  };
  for (const auto& c : cases) EXPECT_EQ(serve::accepts_encoding(c.value, "br"), c.br) << "'" << c.value << "'";
}

TEST_F(WireAssetsTest, AHeldTagIsAnswered304WithoutABody) {
  const auto first = wire.answer(request("/icon.svg", {{"Accept-Encoding", "br"}}));
  ASSERT_TRUE(first && *first);
  const std::string etag = header(**first, "ETag");
  EXPECT_EQ(header(**first, "Cache-Control"), "no-cache") << "not content-hashed: asked about each time";

  // A weak "W/" prefix, a list holding the tag and "*" all count as a match. The tag comes from
  // the Brotli answer, so the same tag with "gzip" gets 200: the decoded bytes carry another one.
  // POST gets 200 even with a matching tag, because only GET and HEAD may be answered with 304.
  const struct {
    std::string if_none_match;
    std::string encoding;
    std::string method;
    int status;
  } cases[] = {
      {etag, "br", "GET", 304},
      {"W/" + etag, "br", "HEAD", 304},
      {"\"other\", " + etag, "br", "GET", 304},
      {"*", "br", "GET", 304},
      {etag, "gzip", "GET", 200},  // the other representation's tag
      {"\"other\"", "br", "GET", 200},
      {etag, "br", "POST", 200},
  };
  for (const auto& c : cases) {
    const auto answer = wire.answer(
        request("/icon.svg", {{"Accept-Encoding", c.encoding}, {"If-None-Match", c.if_none_match}}, c.method));
    ASSERT_TRUE(answer && *answer) << c.if_none_match;
    EXPECT_EQ((**answer).status, c.status) << c.if_none_match << " " << c.encoding << " " << c.method;
    if (c.status == 304) {
      EXPECT_TRUE((**answer).bytes().empty());
      EXPECT_EQ(header(**answer, "ETag"), etag);
    }
  }
}

// "/about" is left alone although "/about.html" is in the store, and so is a missing script under
// "/assets/". An empty outer result is what hands the request on.
TEST_F(WireAssetsTest, DocumentsAndWhatFallsBackToThemAreLeftToTheHandler) {
  for (const char* path : {"/", "/index.html", "/about", "/lots", "/api/stats", "/assets/missing.js"}) {
    EXPECT_FALSE(wire.answer(request(path, {{"Accept-Encoding", "br"}}))) << path;
  }
  // Documents bypass the wire layer's own headers, so a static call puts the caching rule on a
  // response built elsewhere.
  serve::Response document;
  serve::WireAssets::mark_document(document);
  EXPECT_EQ(header(document, "Cache-Control"), "no-store");
}

}  // namespace
}  // namespace gavelry
