#pragma once
// Who may reach the store through gavelry-server, judged from a request's
// head before its body is read. A web page of another site, open in the
// user's browser, must not read or change the store: a foreign Host (DNS
// rebinding) and a state-changing request from a foreign Origin are refused
// with 403; a body larger than the API takes is refused with 413, unread.

#include <cstdint>
#include <string_view>

#include "http/loopback_server.hpp"
#include "serve/http_types.hpp"

namespace gavelry::app {

// For a request under "/api" of the server on `port`; any other request is
// admitted as the transport admits it by default.
http::Admission admit_api_request(const serve::Request& head, std::uint16_t port, std::string_view store_kind);

// The Host header names this server: 127.0.0.1 or localhost, on its port
// (or with no port at all).
bool is_own_host(std::string_view host, std::uint16_t port);

// The Origin header is this server's own: http://127.0.0.1:PORT or
// http://localhost:PORT.
bool is_own_origin(std::string_view origin, std::uint16_t port);

}  // namespace gavelry::app
