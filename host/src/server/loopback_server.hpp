#pragma once
// The app-origin handler mounted over HTTP on 127.0.0.1, so that real browsers,
// end-to-end suites and benchmarks get exactly what the desktop window gets.

#include <cstdint>
#include <memory>
#include <string>

#include "serve/request_handler.hpp"

struct MHD_Daemon;

namespace gavelry::server {

class LoopbackServer {
 public:
  // Starts serving at once on its own threads; throws std::runtime_error when
  // the port cannot be bound.
  LoopbackServer(serve::AppOriginHandler handler, std::uint16_t port);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Largest request body that is read; a larger one is answered 413.
  static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

 private:
  serve::AppOriginHandler handler_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;

  friend struct ConnectionCallbacks;
};

}  // namespace gavelry::server
