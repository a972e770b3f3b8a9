#pragma once
// HTTP on 127.0.0.1 for a function that answers requests, so that real
// browsers, end-to-end suites and benchmarks get exactly what the desktop
// window gets.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "log/log.hpp"
#include "serve/http_types.hpp"

struct MHD_Daemon;

namespace gavelry::http {

// Answers one request; called on the server's own threads, several at once.
// An error is answered 500 with its message as plain text; an answer that
// throws is answered 500 and logged, and the server goes on serving.
using Answer = std::function<Result<serve::Response>(const serve::Request&)>;

// Largest request body read unless an admission says otherwise.
inline constexpr std::size_t kDefaultMaxBody = 16 * 1024 * 1024;

// What the server does with a request once its head (method, URL, headers) has
// arrived and before it reads the body.
struct Admission {
  std::optional<serve::Response> refusal;  // answered at once; the body is never read
  std::size_t max_body = kDefaultMaxBody;  // a longer body is answered with too_large, unread
  std::optional<serve::Response> too_large;  // none: a plain-text 413
};

// Threads that serve connections when the caller names no other number: the
// handler answers from memory, so one per core of a small machine.
inline constexpr unsigned kDefaultThreads = 2;

// Judges one request head (its body empty); called on the server's threads.
using Admit = std::function<Admission(const serve::Request& head)>;

class LoopbackServer {
 public:
  // Starts serving at once on its own threads. Each request reaches `admit`
  // (when given) with its head, then `answer`, with its URL made absolute in
  // `origin` ("gavelry://localhost" + raw path). A body whose Content-Length
  // exceeds the admitted size is refused before a byte of it is read.
  // Unavailable when the port cannot be bound. `threads` serve connections,
  // each a request at a time.
  static Result<std::unique_ptr<LoopbackServer>> start(Answer answer, std::string origin, std::uint16_t port,
                                                       Admit admit = nullptr, unsigned threads = kDefaultThreads,
                                                       log::Sink& log = log::standard_error());

  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Largest request body that is read by default; a larger one is answered 413.
  static constexpr std::size_t kMaxBodyBytes = kDefaultMaxBody;

 private:
  LoopbackServer(Answer answer, std::string origin, Admit admit, log::Sink& log);

  Answer answer_;
  Admit admit_;
  std::string origin_;
  log::Sink& log_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;

  friend struct ConnectionCallbacks;
};

}  // namespace gavelry::http
