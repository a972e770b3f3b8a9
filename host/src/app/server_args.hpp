#pragma once
// Command line of gavelry-server: [--port N] [--help].

#include <cstdint>
#include <span>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::app {

inline constexpr std::uint16_t kDefaultPort = 3018;

struct ServerArgs {
  std::uint16_t port = kDefaultPort;  // 0 lets the system pick a free port
  bool help = false;
};

// The options, or InvalidArgument with a one-line message (no trailing newline).
Result<ServerArgs> parse_server_args(std::span<const std::string_view> args);

inline constexpr std::string_view kUsage =
    "usage: gavelry-server [--port N]\n"
    "Serves Gavelry's web document on http://127.0.0.1:N/ (default port 3018; 0 picks a free port).\n";

}  // namespace gavelry::app
