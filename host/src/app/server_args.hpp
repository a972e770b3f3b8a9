#pragma once
// Command line of gavelry-server: [--port N] [--data PATH] [--help].

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::app {

inline constexpr std::uint16_t kDefaultPort = 3018;

struct ServerArgs {
  std::uint16_t port = kDefaultPort;  // 0 lets the system pick a free port
  std::string data;                   // the store; empty: the demo, every "/api" path gets the document
  bool help = false;
};

// The options, or InvalidArgument with a one-line message (no trailing newline).
Result<ServerArgs> parse_server_args(std::span<const std::string_view> args);

inline constexpr std::string_view kUsage =
    "usage: gavelry-server [--port N] [--data PATH]\n"
    "Serves Gavelry's web document on http://127.0.0.1:N/ (default port 3018; 0 picks a free port).\n"
    "With --data, the REST API under /api keeps lots and bids in the SQLite file PATH\n"
    "(created with its folder when missing); without it, every /api path gets the document.\n";

}  // namespace gavelry::app
