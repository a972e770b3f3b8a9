#pragma once
// HTTP on 127.0.0.1 for a function that answers requests, so that real
// browsers, end-to-end suites and benchmarks get exactly what the desktop
// window gets.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"
#include "serve/http_types.hpp"

struct MHD_Daemon;

namespace gavelry::http {

// Answers one request; called on the server's own threads, several at once.
// An error is answered 500 with its message as plain text.
using Answer = std::function<Result<serve::Response>(const serve::Request&)>;

class LoopbackServer {
 public:
  // Starts serving at once on its own threads. Each request reaches `answer`
  // with its URL made absolute in `origin` ("gavelry://localhost" + raw path).
  // Unavailable when the port cannot be bound.
  static Result<std::unique_ptr<LoopbackServer>> start(Answer answer, std::string origin, std::uint16_t port);

  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Largest request body that is read; a larger one is answered 413.
  static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

 private:
  LoopbackServer(Answer answer, std::string origin);

  Answer answer_;
  std::string origin_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;

  friend struct ConnectionCallbacks;
};

}  // namespace gavelry::http
