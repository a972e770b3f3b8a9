// The handler over the loopback HTTP transport.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "http/loopback_server.hpp"
#include "serve/request_handler.hpp"
#include "store_fixture.hpp"

namespace gavelry::http {
namespace {

// Sends raw bytes to the server and reads the whole answer (the request asks
// the server to close the connection).
std::string exchange(std::uint16_t port, const std::string& raw) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port and the address go into the structure in network byte order.
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    // The text is returned in place of an answer, so a caller's check on the status line fails and
    // can print the reason.
    return "connect failed";
  }
  // send may accept only part of the data, so the loop goes on from the first byte not yet taken.
  for (std::size_t sent = 0; sent < raw.size();) {
    // The server may close the connection before the whole request is sent, as it can when it
    // refuses one. Without MSG_NOSIGNAL the resulting SIGPIPE would end the test process.
    const ssize_t n = ::send(fd, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
    // A failed send only stops the sending. The answer may already be waiting, so it is still read
    // below.
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[4096];
  // Reading ends when the server closes or the connection fails. A request that leaves the
  // connection open would keep this loop waiting until the server gives up on it.
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return answer;
}

// Returns what follows the first blank line, skipping its 4 bytes, or an empty string when the
// head never ended. Chunked bodies are not decoded.
std::string body_of(const std::string& answer) {
  const auto end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

constexpr char kOrigin[] = "gavelry://localhost";

class LoopbackServerTest : public ::testing::Test {
 protected:
  // Declared before the server because the server's handler uses this store. Members are destroyed
  // in reverse order, so the server is gone before the store is.
  testing::StoreFixture fixture{{{"/index.html", "<!doctype html><p>home</p>"}, {"/app.js", "let x = 1;"}}};
  // Port 0 lets the system pick a free port, so tests can run side by side. The nonce source is a
  // constant, as these pages have no placeholders.
  std::unique_ptr<LoopbackServer> started =
      LoopbackServer::start(serve::AppOriginHandler(fixture.store(), {kOrigin, "default-src 'self'", false, false,
                                                                      [] { return std::uint64_t{7}; }}),
                            kOrigin, 0)
          .value();
  LoopbackServer& server = *started;
};

TEST_F(LoopbackServerTest, ListensOnAPickedLoopbackPort) {
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
}

TEST_F(LoopbackServerTest, AnswersAsTheHandlerSaysForEveryMethod) {
  // "/lots" is not in the store, so the fallback document shows that the request went through the
  // handler's lookup and not through a file lookup in the transport.
  const std::string get = exchange(server.port(), "GET /lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(get.starts_with("HTTP/1.1 200")) << get;
  EXPECT_NE(get.find("Content-Type: text/html\r\n"), std::string::npos);
  EXPECT_NE(get.find("Content-Security-Policy: default-src 'self'\r\n"), std::string::npos);
  EXPECT_NE(get.find("Access-Control-Allow-Origin: gavelry://localhost\r\n"), std::string::npos);
  EXPECT_EQ(body_of(get), "<!doctype html><p>home</p>");

  const std::string body = R"({"title":"Lamp"})";
  // BREW is not a registered HTTP method; it has to reach the handler like the others.
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "BREW"}) {
    SCOPED_TRACE(method);
    const std::string answer =
        exchange(server.port(), std::string(method) + " /api/lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                                      "Content-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_EQ(body_of(answer), "<!doctype html><p>home</p>");
  }
}

TEST_F(LoopbackServerTest, PassesTheRawPathSoTheHandlerDecodesIt) {
  const std::string answer =
      exchange(server.port(), "GET /app%2Ejs?v=2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  // The handler decodes "/app%2Ejs" to "/app.js" and ignores the query. The JavaScript type proves
  // that the stored file was found and not the HTML fallback.
  EXPECT_NE(answer.find("Content-Type: text/javascript\r\n"), std::string::npos) << answer;
  EXPECT_EQ(body_of(answer), "let x = 1;");
}

TEST_F(LoopbackServerTest, StaysUpAfterMalformedRequests) {
  // Three kinds of bad input: bytes that are not HTTP, a request line with no target, and a path
  // of 100,000 characters.
  for (const std::string& junk : {std::string("\x16\x03\x01garbage\r\n\r\n"), std::string("GET\r\n\r\n"),
                                 "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"}) {
    // The answer is ignored, since only the server's survival counts. The call does return only
    // once the connection has ended.
    exchange(server.port(), junk);
  }
  const std::string answer = exchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
}

TEST(LoopbackServer, BusyPortIsReported) {
  testing::StoreFixture fixture{{{"/index.html", "<p>"}}};
  serve::ServeConfig config{kOrigin, std::nullopt, false, false, [] { return std::uint64_t{1}; }};
  // This server must stay alive through the second start, because it is what keeps the port busy.
  const auto first = LoopbackServer::start(serve::AppOriginHandler(fixture.store(), config), kOrigin, 0).value();
  const auto second = LoopbackServer::start(serve::AppOriginHandler(fixture.store(), config), kOrigin, first->port());
  ASSERT_FALSE(second.has_value());
  // The error must have the right kind and name the port in its message, so that a user can tell
  // which one is taken.
  EXPECT_EQ(second.error().kind, ErrorKind::Unavailable);
  EXPECT_NE(second.error().message.find(std::to_string(first->port())), std::string::npos) << second.error().message;
}

TEST(LoopbackServer, AnAnswerThatFailsIsA500WithItsMessage) {
  const auto server = LoopbackServer::start(
                          [](const serve::Request& request) -> Result<serve::Response> {
                            // The URL in the message shows what the transport hands over: the
                            // configured origin plus the path, not the Host header's value.
                            return fail(ErrorKind::System, "no answer for " + request.url);
                          },
                          kOrigin, 0)
                          .value();
  const std::string answer = exchange(server->port(), "GET /lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 500")) << answer;
  EXPECT_NE(answer.find("Content-Type: text/plain\r\n"), std::string::npos) << answer;
  // A returned error sends its own message to the client, in contrast to a thrown exception, whose
  // text is withheld.
  EXPECT_EQ(body_of(answer), "no answer for gavelry://localhost/lots");
}

// Log entries kept as text.
class KeptLog final : public log::Sink {
 public:
  std::vector<std::string> lines;
  // Accepts every level, so a test that expects no lines really means that nothing was logged.
  bool wants(log::Level) const override { return true; }
  // The time is fixed at 0, which gives each line the same 1970 prefix and allows an exact
  // comparison.
  void write(const log::Entry& entry) override { lines.push_back(log::format_line(entry, 0)); }
};

TEST(LoopbackServer, AnAnswerThatThrowsIsA500AndALogLineAndTheServerGoesOn) {
  // Atomic because the answers run on a thread of the server while the test waits in exchange. It
  // and the log are declared before the server, which refers to both, so they outlive it.
  std::atomic<int> calls = 0;
  KeptLog kept;
  const auto server = LoopbackServer::start(
                          [&](const serve::Request& request) -> Result<serve::Response> {
                            // Only the first request throws; the second shows that the same server
                            // still works.
                            if (calls++ == 0) throw std::runtime_error("the store fell over");
                            return serve::Response{200, {{"Content-Type", "text/plain"}}, {'o', 'k'}};
                          },
                          kOrigin, 0, nullptr, 1, kept)
                          .value();
  const std::string failed =
      exchange(server->port(), "GET /api/lots?q=private HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(failed.starts_with("HTTP/1.1 500")) << failed;
  // The client gets a general sentence, while the exception's text goes to the log alone.
  EXPECT_EQ(body_of(failed), "The server could not complete the request.");
  ASSERT_EQ(kept.lines.size(), 1u);
  // The logged path ends before the query, so "q=private" does not appear in the line.
  EXPECT_EQ(kept.lines[0],
            "1970-01-01T00:00:00.000Z ERROR GET /api/lots 500 the request's work threw: the store fell over");
  const std::string next = exchange(server->port(), "GET /lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(next.starts_with("HTTP/1.1 200")) << next;
  EXPECT_EQ(body_of(next), "ok");
}

// A body of `size` bytes counting up from 0 (mod 251), which fails at
// `stop` (or, when `short_end`, simply ends there).
class CountingStream final : public serve::BodyStream {
 public:
  CountingStream(std::uint64_t size, std::uint64_t stop, bool short_end)
      : size_(size), stop_(stop), short_end_(short_end) {}
  // The stated length stays the full one even when the stream will stop earlier; that mismatch is
  // what the tests are about.
  std::uint64_t size() const override { return size_; }
  Result<std::size_t> read(std::span<std::uint8_t> out) override {
    // True only for a stream set to stop before its size. When both are equal, reading goes on to
    // the code below, which returns 0 as a normal end.
    if (at_ == stop_ && stop_ < size_) {
      if (short_end_) return std::size_t{0};
      return fail(ErrorKind::NotFound, "photo 9 is gone");
    }
    // Takes the smaller of the buffer and what is left before the stop. With size 3,000,000, stop
    // 1,200,000, position 1,179,648 and a buffer of 65,536 bytes, it gives 20,352; the next call
    // then fails or ends short.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), std::min(size_, stop_) - at_));
    // 251 is prime, so the pattern does not line up with blocks of a power-of-two size. Byte 4096
    // is 80 and not 0, which exposes a block that is repeated, lost or out of place.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((at_ + i) % 251);
    at_ += n;
    return n;
  }

 private:
  // at_ is the position of the next byte. It never passes the smaller of size_ and stop_, so the
  // subtraction in read cannot wrap around.
  std::uint64_t size_, stop_, at_ = 0;
  bool short_end_;
};

// The stream is whole when stop equals size. Otherwise short_end chooses between a silent end and
// an error at that point.
struct StreamCase {
  const char* label;
  std::uint64_t size, stop;
  bool short_end;
};

class StreamedBodies : public ::testing::TestWithParam<StreamCase> {};

// The length goes out first; a stream that fails or ends early cuts the
// connection short of it, so the client can tell the file is not whole.
TEST_P(StreamedBodies, AreSentWithTheirLengthAndCutOffWhenTheyFail) {
  const StreamCase& c = GetParam();
  KeptLog kept;
  const auto server = LoopbackServer::start(
                          [&](const serve::Request&) -> Result<serve::Response> {
                            serve::Response response{200, {{"Content-Type", "application/zip"}}, {}};
                            // Setting a stream makes it the source of the content, while the body
                            // vector stays empty.
                            response.stream = std::make_shared<CountingStream>(c.size, c.stop, c.short_end);
                            return response;
                          },
                          kOrigin, 0, nullptr, 1, kept)
                          .value();
  const std::string answer =
      exchange(server->port(), "GET /api/export HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  // 200 is expected even for a stream that fails on its first read, because the head has gone out
  // by then. Only the start of the answer is printed, as it can be megabytes long.
  ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 200);
  EXPECT_NE(answer.find("Content-Length: " + std::to_string(c.size) + "\r\n"), std::string::npos)
      << answer.substr(0, 200);
  const std::string body = body_of(answer);
  // The most the stream can have handed over before it stopped.
  const std::uint64_t sent = std::min(c.size, c.stop);
  if (c.stop >= c.size) {
    ASSERT_EQ(body.size(), c.size);
    EXPECT_TRUE(kept.lines.empty());
  } else {
    EXPECT_LT(body.size(), c.size) << "the connection was not cut";
    // An upper bound and not an equality, so bytes lost when the connection is cut do not fail the
    // test.
    EXPECT_LE(body.size(), sent);
    ASSERT_EQ(kept.lines.size(), 1u);
    EXPECT_NE(kept.lines[0].find("GET /api/export 200 cut off: "), std::string::npos) << kept.lines[0];
    // A silent end gets a reason worded by the server, while a failing stream's own message is
    // passed on into the log line.
    EXPECT_NE(kept.lines[0].find(c.short_end ? "ended short of its length" : "photo 9 is gone"), std::string::npos)
        << kept.lines[0];
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    // FAIL leaves the test at the first wrong byte, so a shifted body gives one message and not
    // millions.
    if (static_cast<std::uint8_t>(body[i]) != i % 251) FAIL() << "byte " << i << " is not the stream's";
  }
}

// "Empty" has size and stop both 0, so it counts as whole and must log nothing. "FailsAtOnce"
// delivers no bytes but still states the full length. The label becomes the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Transport, StreamedBodies,
    ::testing::Values(StreamCase{"Whole", 3'000'000, 3'000'000, false}, StreamCase{"Empty", 0, 0, false},
                      StreamCase{"FailsPartWay", 3'000'000, 1'200'000, false},
                      StreamCase{"FailsAtOnce", 3'000'000, 0, false},
                      StreamCase{"EndsShort", 3'000'000, 1'200'000, true}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.label); });

// The window's bridge needs a body whole: a stream read to its end, or the
// reason it is not whole.
TEST(Drain, ReadsAStreamWholeOrSaysWhyItIsNot) {
  CountingStream whole(700'000, 700'000, false);
  const auto bytes = serve::drain(whole);
  ASSERT_TRUE(bytes) << bytes.error().message;
  ASSERT_EQ(bytes->size(), 700'000u);
  // The last byte is 211, since 699,999 is 2,788 x 251 + 211.
  EXPECT_EQ((*bytes)[699'999], 699'999 % 251);

  // The first read delivers 5 bytes and the second fails. The caller gets the stream's error, not
  // the 5 bytes.
  CountingStream failing(700'000, 5, false);
  const auto failed = serve::drain(failing);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "photo 9 is gone");

  // This stream reports no error, so drain has to notice by itself that 5 bytes are fewer than the
  // stated 700,000.
  CountingStream short_one(700'000, 5, true);
  const auto cut = serve::drain(short_one);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().message, "the body ended short of its stated length");
}

// An answer that echoes the URL it was given.
Answer echo_url() {
  // Puts the URL into the body, where a test on the client side can compare it.
  return [](const serve::Request& request) -> Result<serve::Response> {
    return serve::Response{200, {{"Content-Type", "text/plain"}}, {request.url.begin(), request.url.end()}};
  };
}

TEST(LoopbackServer, TheAnswerSeesTheQueryAsItWasSent) {
  const auto server = LoopbackServer::start(echo_url(), kOrigin, 0).value();
  // The cases cover what a parse and rebuild could change: "+", an escaped "&", a flag without a
  // value, and a key given twice.
  for (const std::string target : {"/api/lots?status=LIVE&platform=HIBID", "/api/lots", "/a?q=two+words&e=%26&flag",
                                   "/a?x=1&x=2"}) {
    SCOPED_TRACE(target);
    const std::string answer =
        exchange(server->port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(body_of(answer), kOrigin + target);
  }
}

TEST(LoopbackServer, AnAdmissionRefusesBeforeTheBodyIsRead) {
  // Counts the requests that get as far as the answer; the final check depends on it.
  std::atomic<int> answered = 0;
  const auto server =
      LoopbackServer::start(
          [&](const serve::Request&) -> Result<serve::Response> {
            ++answered;
            return serve::Response{204, {}, {}};
          },
          kOrigin, 0,
          [](const serve::Request& head) {
            Admission admission;
            // Decided from the head alone. A refusal is sent as the response in place of calling
            // the answer.
            if (head.header("X-Refuse")) admission.refusal = serve::Response{403, {{"X-Why", "refused"}}, {}};
            // The limit is 10 bytes, small enough for the requests below to reach it exactly and
            // to exceed it.
            admission.max_body = 10;
            admission.too_large = serve::Response{413, {{"X-Why", "too large"}}, {}};
            return admission;
          })
          .value();
  // The length always matches the body here, so the cases that lie about it or leave it out write
  // their requests by hand.
  const auto post = [&](const std::string& extra, const std::string& body) {
    return exchange(server->port(), "POST /x HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + extra +
                                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  };
  const std::string refused = post("X-Refuse: 1\r\n", "{}");
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 403")) << refused;
  EXPECT_NE(refused.find("X-Why: refused"), std::string::npos);

  // Declared too long: refused from the head alone, even though the body never comes.
  const std::string declared = exchange(
      server->port(), "POST /x HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 999999\r\n\r\n");
  // 999,999 is over the limit of 10. If the server waited for the body, both sides would wait, as
  // the client sends nothing more.
  EXPECT_TRUE(declared.starts_with("HTTP/1.1 413")) << declared;
  EXPECT_NE(declared.find("X-Why: too large"), std::string::npos);

  // Streamed without a length and too long: refused once it outgrows the limit.
  const std::string chunked = exchange(server->port(),
                                       "POST /x HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                       "Transfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n");
  // The first chunk of 8 bytes fits; the second brings the total to 16, over the limit of 10.
  EXPECT_TRUE(chunked.starts_with("HTTP/1.1 413")) << chunked;

  // Exactly 10 bytes are accepted, so the limit is inclusive.
  EXPECT_TRUE(post("", "0123456789").starts_with("HTTP/1.1 204"));
  // Only the last request was answered; the three refused ones never reached the answer.
  EXPECT_EQ(answered.load(), 1);
}

}  // namespace
}  // namespace gavelry::http
