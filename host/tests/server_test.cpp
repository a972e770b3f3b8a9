// gavelry-server's argument parsing and the handler over loopback HTTP.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/loopback_server.hpp"
#include "server/server_args.hpp"
#include "store_fixture.hpp"

namespace gavelry::server {
namespace {

// The result is a variant here, so the tests pick a side with std::get, which throws
// std::bad_variant_access and fails the test when the other side is held.
std::variant<ServerArgs, ArgsError> parse(std::initializer_list<std::string_view> args) {
  return parse_server_args(std::span(args.begin(), args.size()));
}

TEST(ServerArgs, PortDefaultsTo3018AndAcceptsZeroToMax) {
  EXPECT_EQ(std::get<ServerArgs>(parse({})).port, 3018);
  EXPECT_EQ(std::get<ServerArgs>(parse({"--port", "0"})).port, 0);
  EXPECT_EQ(std::get<ServerArgs>(parse({"--port=65535"})).port, 65535);
  EXPECT_TRUE(std::get<ServerArgs>(parse({"--help"})).help);
}

TEST(ServerArgs, BadArgumentsGiveAOneLineError) {
  for (auto args : {std::vector<std::string_view>{"--port"}, {"--port", "65536"}, {"--port", "-1"},
                    {"--port", "80x"}, {"--port", ""}, {"--prot", "1"}, {"extra"}}) {
    std::span<const std::string_view> view(args);
    const auto result = parse_server_args(view);
    ASSERT_TRUE(std::holds_alternative<ArgsError>(result)) << args.front();
    const std::string& message = std::get<ArgsError>(result).message;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

// Sends raw bytes to the server and reads the whole answer (the request asks
// the server to close the connection).
std::string exchange(std::uint16_t port, const std::string& raw) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return "connect failed";
  }
  for (std::size_t sent = 0; sent < raw.size();) {
    // send may take part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL makes a write
    // to a closed connection return an error; without it SIGPIPE would end the whole test program.
    const ssize_t n = ::send(fd, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
    // The answer is still read after a failed send, as the server may reply and close before it
    // has taken a long request in full.
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[4096];
  // recv gives 0 when the peer closes, so the end of the connection marks the end of the answer
  // and Content-Length is not looked at.
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return answer;
}

std::string body_of(const std::string& answer) {
  // The blank line ends the headers, and 4 is the length of its "\r\n\r\n". Without one, as in
  // "connect failed", the body is empty.
  const auto end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

class LoopbackServerTest : public ::testing::Test {
 protected:
  // Declared before the server because the handler is given the store's address: members are
  // destroyed in reverse order, so the store outlives the server.
  testing::StoreFixture fixture{{{"/index.html", "<!doctype html><p>home</p>"}, {"/app.js", "let x = 1;"}}};
  LoopbackServer server{serve::AppOriginHandler({&fixture.store(), "gavelry://localhost", "default-src 'self'",
                                                 false, false, [] { return std::uint64_t{7}; }}),
                        0};
};

TEST_F(LoopbackServerTest, ListensOnAPickedLoopbackPort) {
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
}

TEST_F(LoopbackServerTest, AnswersAsTheHandlerSaysForEveryMethod) {
  // No file is stored for /lots, so the lookup falls back to /index.html and the answer is the
  // home page with status 200.
  const std::string get = exchange(server.port(), "GET /lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(get.starts_with("HTTP/1.1 200")) << get;
  EXPECT_NE(get.find("Content-Type: text/html\r\n"), std::string::npos);
  EXPECT_NE(get.find("Content-Security-Policy: default-src 'self'\r\n"), std::string::npos);
  EXPECT_NE(get.find("Access-Control-Allow-Origin: gavelry://localhost\r\n"), std::string::npos);
  EXPECT_EQ(body_of(get), "<!doctype html><p>home</p>");

  const std::string body = R"({"title":"Lamp"})";
  // BREW is not a standard method; the answer must follow from the path, whatever the method is
  // called.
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
  // %2E is a dot. If the escape were left or the query kept, the lookup would fall through to the
  // home page, whose type and body both differ.
  const std::string answer =
      exchange(server.port(), "GET /app%2Ejs?v=2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(answer.find("Content-Type: text/javascript\r\n"), std::string::npos) << answer;
  EXPECT_EQ(body_of(answer), "let x = 1;");
}

TEST_F(LoopbackServerTest, StaysUpAfterMalformedRequests) {
  for (const std::string& junk : {std::string("\x16\x03\x01garbage\r\n\r\n"), std::string("GET\r\n\r\n"),
                                 "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"}) {
    // What comes back for these is ignored; the test asks that a well-formed request on a new
    // connection still succeeds after them.
    exchange(server.port(), junk);
  }
  const std::string answer = exchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
}

TEST(LoopbackServer, BusyPortIsReported) {
  testing::StoreFixture fixture{{{"/index.html", "<p>"}}};
  serve::ServeConfig config{&fixture.store(), "gavelry://localhost", std::nullopt, false, false,
                            [] { return std::uint64_t{1}; }};
  LoopbackServer first(serve::AppOriginHandler(config), 0);
  // The first server still holds the port it picked, so the second must throw from its constructor
  // instead of existing without a port to listen on.
  EXPECT_THROW(LoopbackServer(serve::AppOriginHandler(config), first.port()), std::runtime_error);
}

}  // namespace
}  // namespace gavelry::server
